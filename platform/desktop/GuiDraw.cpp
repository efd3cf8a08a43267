// The immediate-mode GUI of the last pass (kestle/gui/ImmediateGui.h) drawn over the
// frame: each label's glyphs at its place in screen pixels, with the UI's glyph atlas.
#include "platform/desktop/Font.h"
#include "platform/desktop/Renderer.h"
#include "platform/desktop/RendererGl.h"
#include "platform/kestle/gui/ImmediateGui.h"
#include "platform/kestle/ui/TextMetrics.h"

#include <vector>

namespace desktop {

namespace {
struct GuiVert {
    float x, y, r, g, b, a, u, v;
};
} // namespace

void Renderer::drawGui(int width, int height) {
    const auto& labels = kestle::gui::ImmediateGui::labels();
    if (labels.empty() || !font_ || !font_->isOpen()) return;
    std::vector<GuiVert> verts;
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
                const float x1 = x0 + static_cast<float>(g->width), y1 = y0 + static_cast<float>(g->height);
                auto v = [&](float vx, float vy, float u, float w) { verts.push_back({vx, vy, c[0], c[1], c[2], c[3], u, w}); };
                v(x0, y0, g->u0, g->v0), v(x1, y0, g->u1, g->v0), v(x1, y1, g->u1, g->v1);
                v(x0, y0, g->u0, g->v0), v(x1, y1, g->u1, g->v1), v(x0, y1, g->u0, g->v1);
            }
            x += g->advance;
        }
    }
    if (verts.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(gl_->uiProgram);
    glUniform2f(glGetUniformLocation(gl_->uiProgram, "uScreen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(glGetUniformLocation(gl_->uiProgram, "uAtlas"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, gl_->atlas);
    glBindVertexArray(gl_->uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, gl_->uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(GuiVert)), verts.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_BLEND);
}

} // namespace desktop
