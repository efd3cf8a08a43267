// The 2D half of the renderer: the wexa stage drawn over the 3D frame. Every image,
// loader and graph becomes coloured triangles in stage pixels (y down); corners go
// through the node's localToGlobal, so position, pivot, scale and rotation of every
// ancestor apply. Alpha multiplies down the tree; children stack by z, then in order.
#include "platform/desktop/Font.h"
#include "platform/desktop/GlProgram.h"
#include "platform/desktop/Renderer.h"
#include "platform/desktop/RendererGl.h"
#include "platform/wexa/Component.h"
#include "platform/wexa/Image.h"
#include "platform/wexa/Loader.h"
#include "platform/wexa/Root.h"
#include "platform/wexa/Text.h"

#include <algorithm>
#include <cmath>

namespace desktop {
namespace {

const char* kUiVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform vec2 uScreen;
out vec4 vColor;
out vec2 vUv;
void main() {
    vColor = aColor;
    vUv = aUv;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
})";

const char* kUiFs = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uAtlas;
out vec4 frag;
void main() {
    // A negative u marks a plain coloured triangle; others take glyph coverage as alpha.
    frag = vUv.x < 0.0 ? vColor : vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
})";

struct Vert {
    float x, y, r, g, b, a, u, v;
};

struct Batch {
    std::vector<Vert> verts;
    int quads = 0;
    Font* font = nullptr;
    Renderer::Gl* gl = nullptr;

    void tri(const wexa::Node& n, glm::vec2 a, glm::vec2 b, glm::vec2 c, const float col[4]) {
        for (glm::vec2 p : {a, b, c}) {
            glm::vec2 s = n.localToGlobal(p);
            verts.push_back({s.x, s.y, col[0], col[1], col[2], col[3], -1, -1});
        }
    }
    // A textured quad: local corners (x0, y0)-(x1, y1) with atlas corners.
    void glyphQuad(const wexa::Node& n, float x0, float y0, float x1, float y1, const Renderer::Gl::AtlasGlyph& g,
                   const float col[4]) {
        auto v = [&](float x, float y, float u, float w) {
            glm::vec2 s = n.localToGlobal({x, y});
            verts.push_back({s.x, s.y, col[0], col[1], col[2], col[3], u, w});
        };
        v(x0, y0, g.u0, g.v0), v(x1, y0, g.u1, g.v0), v(x1, y1, g.u1, g.v1);
        v(x0, y0, g.u0, g.v0), v(x1, y1, g.u1, g.v1), v(x0, y1, g.u0, g.v1);
    }
    void rect(const wexa::Node& n, float x0, float y0, float x1, float y1, const float col[4]) {
        tri(n, {x0, y0}, {x1, y0}, {x1, y1}, col);
        tri(n, {x0, y0}, {x1, y1}, {x0, y1}, col);
        ++quads;
    }
    void ellipse(const wexa::Node& n, float w, float h, const float col[4]) {
        constexpr int kSegments = 32;
        glm::vec2 c{w / 2, h / 2};
        for (int i = 0; i < kSegments; ++i) {
            float a0 = 6.2831853f * i / kSegments, a1 = 6.2831853f * (i + 1) / kSegments;
            tri(n, c, c + glm::vec2(std::cos(a0) * w / 2, std::sin(a0) * h / 2),
                c + glm::vec2(std::cos(a1) * w / 2, std::sin(a1) * h / 2), col);
        }
        ++quads;
    }
};

// 0xRRGGBBAA and the node's alpha to straight RGBA floats.
void unpack(std::uint32_t c, float alpha, float out[4]) {
    out[0] = ((c >> 24) & 0xff) / 255.0f;
    out[1] = ((c >> 16) & 0xff) / 255.0f;
    out[2] = ((c >> 8) & 0xff) / 255.0f;
    out[3] = (c & 0xff) / 255.0f * alpha;
}

// A picture drawn as its tint over the part its fill shows (radial fills draw whole).
void picture(Batch& b, const wexa::Node& n, std::uint32_t color, const wexa::Fill& fill, float alpha) {
    float col[4];
    unpack(color, alpha, col);
    if (col[3] <= 0) return;
    float w = n.width(), h = n.height();
    float x0 = 0, y0 = 0, x1 = w, y1 = h;
    if (fill.method == wexa::FillMethod::Horizontal) {
        (fill.origin == 0 ? x1 : x0) = fill.origin == 0 ? w * fill.amount : w * (1 - fill.amount);
    } else if (fill.method == wexa::FillMethod::Vertical) {
        (fill.origin == 0 ? y1 : y0) = fill.origin == 0 ? h * fill.amount : h * (1 - fill.amount);
    }
    if (x1 > x0 && y1 > y0) b.rect(n, x0, y0, x1, y1, col);
}

// Lines laid out as wexa measures them (1.25 font sizes apart), aligned in the node,
// glyphs rendered at the node's size on screen so they stay sharp under scaling.
void text(Batch& b, const wexa::Text& t, float alpha) {
    if (!b.font || t.text().empty()) return;
    float col[4];
    unpack(t.color(), alpha, col);
    if (col[3] <= 0) return;
    glm::vec2 o = t.localToGlobal({0, 0}), e = t.localToGlobal({1, 0});
    float scale = glm::length(e - o);
    if (scale <= 0) return;
    int px = std::max(1, static_cast<int>(std::lround(t.fontSize() * scale)));
    float lineH = t.fontSize() * 1.25f;
    std::vector<std::string> lines;
    for (size_t s = 0;;) {
        size_t nl = t.text().find('\n', s);
        lines.push_back(t.text().substr(s, nl == std::string::npos ? std::string::npos : nl - s));
        if (nl == std::string::npos) break;
        s = nl + 1;
    }
    float total = lines.size() * lineH;
    float top = t.verticalAlign() == wexa::AlignV::Middle ? (t.height() - total) / 2
              : t.verticalAlign() == wexa::AlignV::Bottom ? t.height() - total : 0;
    float ascent = b.font->ascender(px) / scale;
    for (size_t k = 0; k < lines.size(); ++k) {
        float lw = b.font->lineWidth(lines[k], px) / scale;
        float x = t.align() == wexa::AlignH::Center ? (t.width() - lw) / 2 : t.align() == wexa::AlignH::Right ? t.width() - lw : 0;
        float baseline = top + k * lineH + (lineH - t.fontSize()) / 2 + ascent;
        for (size_t i = 0; i < lines[k].size();) {
            char32_t cp = wexa::utf8Next(lines[k], i);
            const auto* g = b.gl->glyph(*b.font, cp, px);
            if (!g) continue;
            if (g->width > 0 && g->height > 0) {
                float gx = x + g->left / scale, gy = baseline - g->top / scale;
                b.glyphQuad(t, gx, gy, gx + g->width / scale, gy + g->height / scale, *g, col);
            }
            x += g->advance / scale;
        }
    }
    ++b.quads;
}

void walk(const wexa::Node& n, float alpha, Batch& b) {
    if (n.isDestroyed() || !n.shown()) return;
    float a = alpha * n.alpha();
    if (a <= 0) return;
    if (auto* img = dynamic_cast<const wexa::Image*>(&n)) {
        picture(b, n, img->color(), img->fill(), a);
    } else if (auto* ld = dynamic_cast<const wexa::Loader*>(&n)) {
        if (!ld->url().empty() || ld->texture()) picture(b, n, ld->color(), ld->fillInfo(), a);
    } else if (auto* tx = dynamic_cast<const wexa::Text*>(&n)) {
        text(b, *tx, a);
    } else if (auto* g = dynamic_cast<const wexa::Graph*>(&n)) {
        float col[4];
        unpack(g->fillColor(), a, col);
        if (col[3] > 0) {
            if (g->type() == wexa::GraphType::Rect) b.rect(n, 0, 0, n.width(), n.height(), col);
            else if (g->type() == wexa::GraphType::Ellipse) b.ellipse(n, n.width(), n.height(), col);
        }
    }
    if (auto* c = dynamic_cast<const wexa::Component*>(&n)) {
        std::vector<const wexa::Node*> kids;
        for (auto& ch : c->children()) kids.push_back(ch.get());
        std::stable_sort(kids.begin(), kids.end(), [](auto* x, auto* y) { return x->z() < y->z(); });
        for (auto* k : kids) walk(*k, a, b);
    }
}

} // namespace

bool Renderer::Gl::initUi(std::string& error) {
    uiProgram = gl::buildProgram(kUiVs, kUiFs, error);
    if (!uiProgram) return false;
    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVbo);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vert), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vert), reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vert), reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    glGenTextures(1, &atlas);
    glBindTexture(GL_TEXTURE_2D, atlas);
    std::vector<std::uint8_t> empty(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, empty.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

const Renderer::Gl::AtlasGlyph* Renderer::Gl::glyph(Font& font, char32_t cp, int px) {
    auto key = std::make_pair(cp, px);
    if (auto it = glyphs.find(key); it != glyphs.end()) return &it->second;
    Glyph g;
    if (!font.render(cp, px, g)) return nullptr;
    if (g.width + 1 > kAtlasSize || g.height + 1 > kAtlasSize) return nullptr; // larger than the atlas
    if (shelfX + g.width + 1 > kAtlasSize) {
        shelfX = 0;
        shelfY += shelfH;
        shelfH = 0;
    }
    if (shelfY + g.height + 1 > kAtlasSize) {
        // Full: start again (glyphs already queued this frame may show wrong for one frame).
        glyphs.clear();
        shelfX = shelfY = shelfH = 0;
    }
    if (g.width > 0 && g.height > 0) {
        glBindTexture(GL_TEXTURE_2D, atlas);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, shelfX, shelfY, g.width, g.height, GL_RED, GL_UNSIGNED_BYTE, g.coverage.data());
    }
    constexpr float k = 1.0f / kAtlasSize;
    AtlasGlyph a{shelfX * k, shelfY * k, (shelfX + g.width) * k, (shelfY + g.height) * k, g.width, g.height, g.left, g.top, g.advance};
    shelfX += g.width + 1;
    shelfH = std::max(shelfH, g.height + 1);
    return &glyphs.emplace(key, a).first->second;
}

void Renderer::drawUi(int width, int height) {
    Batch b;
    b.font = font_ && font_->isOpen() ? font_ : nullptr;
    b.gl = gl_.get();
    walk(wexa::Root::inst(), 1.0f, b);
    quads_ = b.quads;
    if (b.verts.empty()) return;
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
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.verts.size() * sizeof(Vert)), b.verts.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(b.verts.size()));
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_BLEND);
}

} // namespace desktop
