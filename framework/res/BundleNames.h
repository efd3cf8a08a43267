// Naming rules shared by the runtime and the packer: an asset address turns into a
// bundle key, an asset name and a bundle file name the same way on both sides.
#pragma once
#include <string>

namespace bundle {

// The address with every "/", " " and "." replaced by "_".
std::string bundleKey(const std::string& address);
// The file name of the address without its extension.
std::string assetNameOf(const std::string& address);
std::string toLower(std::string s);
// A bundle file name may only hold letters, digits, "_" and "-": anything else (a
// separator, "..", a drive or scheme) could point outside the bundle folder.
bool isSafeBundleFileName(const std::string& name);

} // namespace bundle
