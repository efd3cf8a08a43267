// The canvas UI (the SDK's own windows: privacy, the demo channel's dialogs, the side
// bar) drawn over the wexa stage: root canvases from the lowest sorting order up, each
// tree in hierarchy order (later objects on top). Images are their sprite's picture
// when it has pixels, else their colour; texts draw with the UI font at their size times
// the canvas's scale factor, aligned in their rectangle. Everything is cut to the masks
// above it (Graphic::clippedScreenRect); canvas groups multiply their alpha down.
// Canvas geometry is in screen pixels with the origin at the bottom left; the batch's is
// y down.
#include "platform/desktop/Font.h"
#include "platform/desktop/UiBatch.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/ui/Canvas.h"
#include "platform/kestle/ui/Graphic.h"
#include "platform/wexa/Text.h"

#include <algorithm>
#include <array>

namespace desktop {
namespace {

struct CanvasPass {
    Batch& b;
    float screenH;
    float scale = 1;

    glm::vec2 down(float x, float y) const { return {x, screenH - y}; }

    void image(const kestle::ui::Image& img, float alpha) {
        kestle::ui::Rect r = img.clippedScreenRect();
        if (r.width <= 0 || r.height <= 0) return;
        const float col[4] = {img.color.r, img.color.g, img.color.b, img.color.a * alpha};
        if (col[3] <= 0) return;
        kestle::ui::Rect full = img.rectTransform().screenRect();
        float x0 = r.x, x1 = r.x + r.width, y0 = r.y, y1 = r.y + r.height;
        if (img.type == kestle::ui::ImageType::Filled && img.fillMethod == kestle::ui::FillMethod::Horizontal)
            x1 = std::min(x1, full.x + full.width * img.fillAmount);
        if (img.type == kestle::ui::ImageType::Filled && img.fillMethod == kestle::ui::FillMethod::Vertical)
            y1 = std::min(y1, full.y + full.height * img.fillAmount);
        if (x1 <= x0 || y1 <= y0) return;
        GLuint tex = img.sprite ? b.gl->textures.get(img.sprite->name) : 0;
        glm::vec2 a = down(x0, y1), c = down(x1, y0); // top-left and bottom-right, y down
        if (tex) {
            // The picture's part that the mask leaves, in its own coordinates.
            auto u = [&](float x) { return full.width > 0 ? (x - full.x) / full.width : 0; };
            auto v = [&](float y) { return full.height > 0 ? 1 - (y - full.y) / full.height : 0; };
            b.setPicture(tex, {1, 1});
            for (auto [px, py, pu, pv] : {std::array<float, 4>{a.x, a.y, u(x0), v(y1)}, {c.x, a.y, u(x1), v(y1)},
                                          {c.x, c.y, u(x1), v(y0)}, {a.x, a.y, u(x0), v(y1)},
                                          {c.x, c.y, u(x1), v(y0)}, {a.x, c.y, u(x0), v(y0)}})
                b.push(nullptr, {px, py}, col, pu, pv, 2);
            b.setPicture(0, {1, 1});
            ++b.quads;
        } else {
            b.rect(nullptr, a.x, a.y, c.x, c.y, col);
        }
    }

    void text(const kestle::ui::Text& t, float alpha) {
        if (!b.font || t.text.empty()) return;
        kestle::ui::Rect clip = t.clippedScreenRect();
        if (clip.width <= 0 || clip.height <= 0) return;
        const float col[4] = {t.color.r, t.color.g, t.color.b, t.color.a * alpha};
        if (col[3] <= 0) return;
        const kestle::ui::Rect r = t.rectTransform().screenRect();
        const int px = std::max(1, static_cast<int>(std::lround(t.effectiveFontSize() * scale)));
        const float lineH = px * 1.15f * t.lineSpacing;
        const std::vector<std::string> lines = t.lines();
        const int a = static_cast<int>(t.alignment);
        const float total = lines.size() * lineH;
        // Top of the first line, in y-down pixels.
        const float top = screenH - (r.y + r.height);
        const float y0 = a / 3 == 0 ? top : a / 3 == 1 ? top + (r.height - total) / 2 : top + r.height - total;
        const float ascent = b.font->ascender(px);
        const float cx0 = clip.x, cx1 = clip.x + clip.width, cy0 = screenH - (clip.y + clip.height), cy1 = screenH - clip.y;
        for (size_t k = 0; k < lines.size(); ++k) {
            const float w = b.font->lineWidth(lines[k], px);
            float x = a % 3 == 0 ? r.x : a % 3 == 1 ? r.x + (r.width - w) / 2 : r.x + r.width - w;
            const float baseline = y0 + k * lineH + (lineH - px) / 2 + ascent;
            for (size_t i = 0; i < lines[k].size();) {
                char32_t cp = wexa::utf8Next(lines[k], i);
                const auto* g = b.gl->glyph(*b.font, cp, px);
                if (!g) continue;
                float gx0 = x + g->left, gy0 = baseline - g->top, gx1 = gx0 + g->width, gy1 = gy0 + g->height;
                // Glyphs cut to the clip rectangle, their atlas corners cut alike.
                float qx0 = std::max(gx0, cx0), qx1 = std::min(gx1, cx1), qy0 = std::max(gy0, cy0), qy1 = std::min(gy1, cy1);
                if (g->width > 0 && g->height > 0 && qx1 > qx0 && qy1 > qy0) {
                    auto u = [&](float qx) { return g->u0 + (g->u1 - g->u0) * (qx - gx0) / (gx1 - gx0); };
                    auto v = [&](float qy) { return g->v0 + (g->v1 - g->v0) * (qy - gy0) / (gy1 - gy0); };
                    Renderer::Gl::AtlasGlyph cut = *g;
                    cut.u0 = u(qx0), cut.u1 = u(qx1), cut.v0 = v(qy0), cut.v1 = v(qy1);
                    b.glyphQuad(nullptr, qx0, qy0, qx1, qy1, cut, col);
                }
                x += g->advance;
            }
        }
        ++b.quads;
    }

    void walk(const kestle::GameObject& o, float alpha) {
        if (o.isDestroyed() || !o.activeSelf()) return;
        if (auto* g = o.getComponent<kestle::ui::CanvasGroup>(); g && g->enabled()) alpha *= g->alpha;
        if (alpha <= 0) return;
        const auto* mask = o.getComponent<kestle::ui::Mask>();
        const bool showSelf = !mask || !mask->enabled() || mask->showMaskGraphic;
        if (auto* img = o.getComponent<kestle::ui::Image>(); img && img->isActiveAndEnabled() && showSelf) image(*img, alpha);
        if (auto* t = o.getComponent<kestle::ui::Text>(); t && t->isActiveAndEnabled() && showSelf) text(*t, alpha);
        for (auto& ch : o.children()) walk(*ch, alpha);
    }
};

} // namespace

void Renderer::drawCanvases(Batch& b, int height) {
    auto roots = kestle::ui::Canvas::rootCanvasesTopFirst();
    // Canvases lay themselves out after every frame; drawing changes nothing.
    CanvasPass pass{b, static_cast<float>(height)};
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        pass.scale = (*it)->scaleFactor();
        pass.walk((*it)->gameObject(), 1.0f);
    }
}

} // namespace desktop
