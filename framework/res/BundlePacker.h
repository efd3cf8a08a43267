// Packs a content folder into bundle files: one bundle per file (named after its
// address, in lower case, with its content hash appended) and the manifest bundle
// "StreamingAssets". Used by the packer tool in the build and by tests that need
// bundles of their own. See docs/bundle-format.md.
#pragma once
#include <string>
#include <vector>

namespace bundle {

struct PackOptions {
    std::string assetsDir; // the folder that "Assets/" addresses name
    std::string outDir;    // where bundles and the manifest go (skipped when inside assetsDir)
    bool hashNames = true; // append "_" + content hash to bundle file names
};

struct PackResult {
    bool ok = false;
    std::string error;
    std::vector<std::string> warnings;
    std::vector<std::string> bundles; // file names written or kept, manifest last
    int written = 0, unchanged = 0, removed = 0;
};

PackResult packFolder(const PackOptions& opt);

// The entry type of a file, by its extension (see the table in the .cpp).
std::string entryTypeForPath(const std::string& path);

} // namespace bundle
