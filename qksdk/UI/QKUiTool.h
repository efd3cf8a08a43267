// Helpers of the SDK's UI toolkit: orientation, scaling of lengths designed for a
// 1080-pixel short screen edge, and fonts.
#pragma once
#include "platform/kestle/ui/Graphic.h"

#include <memory>
#include <string>

namespace QKSDK::UI {

class QKUiTool {
public:
    static inline const std::string SYSTEM_FONT_NAME = "Roboto";
    // The app's own font with Chinese glyphs, a built-in resource.
    static inline const std::string SOURCE_HANS_FONT = "qkfonts/SourceHanSansCN-Medium";

    // Screen height < screen width (a square screen is portrait).
    static bool IsLandscape();
    // trunc(shorter screen edge / D_SHORT_EDGE_WIDTH x size).
    static int GetOptimizedSize(float size);
    // The system font "Roboto" at that size, else the app's own font.
    static std::shared_ptr<kestle::ui::Font> LoadSystemFont(int size);
    static std::shared_ptr<kestle::ui::Font> LoadSourceHansSansFont();
    // Gives the text the system font at its size; unchanged when no font is found.
    static void SetSystemFont(kestle::ui::Text& text);
};

} // namespace QKSDK::UI
