// Picture and icon addresses built from configuration text (a skin's icon, an item's
// picture) before a loader is given them. Only two forms are shown: an item of a UI
// package ("ui://pkg/item") and an asset address below "Assets/". A table value that
// holds "..", a backslash, an absolute path, a drive or any other scheme (file:, http:)
// is refused, so a broken or altered table cannot point a loader outside the game's
// own content.
//
//   if (ui_address::isSafePictureAddress(row->icon)) loader->setUrl(row->icon);
#pragma once
#include <string_view>

namespace ui_address {

bool isSafePictureAddress(std::string_view address);

} // namespace ui_address
