// The immediate-mode GUI of the last pass (kestle/gui/ImmediateGui.h) drawn over the
// frame: each label's glyphs at its place in screen pixels, with the UI's glyph atlas,
// through the UI pass's own batch (the vertex layout its program reads). A label's line
// is laid out as the pass measured it: its font size in pixels, the baseline where the
// line of that height puts it.
#include "platform/desktop/Font.h"
#include "platform/desktop/Renderer.h"
#include "platform/desktop/RendererGl.h"
#include "platform/desktop/UiBatch.h"
#include "platform/kestle/gui/ImmediateGui.h"
#include "platform/kestle/ui/TextMetrics.h"

namespace desktop {

void Renderer::drawGui(int width, int height) {
    const auto& labels = kestle::gui::ImmediateGui::labels();
    if (labels.empty() || !font_ || !font_->isOpen()) return;
    Batch b;
    b.font = font_;
    b.gl = gl_.get();
    for (const auto& l : labels) {
        const int px = l.fontSize > 0 ? l.fontSize : 1;
        const float c[4] = {l.color.r, l.color.g, l.color.b, l.color.a};
        float x = l.x;
        const float baseline = l.y + (l.height - static_cast<float>(px)) / 2 + font_->ascender(px);
        for (size_t i = 0; i < l.text.size();) {
            const char32_t cp = kestle::ui::nextCodePoint(l.text, i);
            const auto* g = gl_->glyph(*font_, cp, px);
            if (!g) continue;
            if (g->width > 0 && g->height > 0) {
                const float x0 = x + static_cast<float>(g->left), y0 = baseline - static_cast<float>(g->top);
                b.glyphQuad(nullptr, x0, y0, x0 + static_cast<float>(g->width), y0 + static_cast<float>(g->height), *g, c);
            }
            x += g->advance;
        }
    }
    flushUi(b, *gl_, width, height);
}

} // namespace desktop
