/*
 * Turns the current screen size into an orientation and scaled lengths, and finds a font by trying
 * the system's before the app's own.
 */
#include "qksdk/UI/QKUiTool.h"

#include "platform/kestle/Application.h"
#include "qksdk/UI/QKUiManager.h"

#include <algorithm>
#include <cmath>

namespace QKSDK::UI {

bool QKUiTool::IsLandscape() { return kestle::Screen::height() < kestle::Screen::width(); }

int QKUiTool::GetOptimizedSize(float size) {
    // On a 540 x 960 screen the factor is 0.5, so a size of 15 becomes 7.5 and is cut to 7.
    float shortEdge = static_cast<float>(std::min(kestle::Screen::width(), kestle::Screen::height()));
    return static_cast<int>(std::trunc(shortEdge / static_cast<float>(QKUiManager::D_SHORT_EDGE_WIDTH) * size));
}

std::shared_ptr<kestle::ui::Font> QKUiTool::LoadSystemFont(int size) {
    if (auto f = kestle::ui::Font::createFromOS(SYSTEM_FONT_NAME, size)) return f;
    return LoadSourceHansSansFont();
}

std::shared_ptr<kestle::ui::Font> QKUiTool::LoadSourceHansSansFont() {
    return kestle::ui::Font::load("Assets/Resources/" + SOURCE_HANS_FONT);
}

void QKUiTool::SetSystemFont(kestle::ui::Text& text) {
    if (auto f = LoadSystemFont(text.fontSize)) text.font = f;
}

} // namespace QKSDK::UI
