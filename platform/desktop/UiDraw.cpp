// The 2D half of the renderer: the wexa stage drawn over the 3D frame. Every image,
// loader and graph becomes triangles in stage pixels (y down); corners go through the
// node's localToGlobal, so position, pivot, scale and rotation of every ancestor apply.
// Alpha multiplies down the tree; children stack by z, then in order. A picture shows
// its file's pixels, tinted (its tinted rectangle when the file cannot be read); an
// image that names no picture draws nothing. Fills cut pictures horizontally,
// vertically or as a turning sector (radial fills).
#include "platform/desktop/Font.h"
#include "platform/desktop/GlProgram.h"
#include "platform/desktop/Renderer.h"
#include "platform/desktop/RendererGl.h"
#include "platform/desktop/UiBatch.h"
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
layout(location = 2) in vec3 aUvKind;
uniform vec2 uScreen;
out vec4 vColor;
out vec3 vUvKind;
void main() {
    vColor = aColor;
    vUvKind = aUvKind;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
})";

const char* kUiFs = R"(#version 330 core
in vec4 vColor;
in vec3 vUvKind;
uniform sampler2D uAtlas;
uniform sampler2D uPicture;
out vec4 frag;
void main() {
    // Kinds: 0 a plain colour, 1 glyph coverage from the atlas, 2 a picture, tinted.
    if (vUvKind.z > 1.5) frag = vColor * texture(uPicture, vUvKind.xy);
    else if (vUvKind.z > 0.5) frag = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUvKind.xy).r);
    else frag = vColor;
})";

// The part of a radial fill: a sector turning from its origin about the centre of the
// node (360), the middle of an edge (180) or a corner (90), cut to the node's rectangle.
void radial(Batch& b, const wexa::Node& n, const wexa::Fill& fill, const float col[4]) {
    const float w = n.width(), h = n.height();
    glm::vec2 c{w / 2, h / 2};
    float start = -90, span = 360; // degrees, y down: -90 points up
    const int o = fill.origin & 3;
    if (fill.method == wexa::FillMethod::Radial180) {
        // Origins: bottom, left, top, right edge, the sector opening away from it.
        static const glm::vec2 at[4] = {{0.5f, 1}, {0, 0.5f}, {0.5f, 0}, {1, 0.5f}};
        static const float from[4] = {180, -90, 0, 90};
        c = {w * at[o].x, h * at[o].y};
        start = from[o];
        span = 180;
    } else if (fill.method == wexa::FillMethod::Radial90) {
        // Origins: bottom-left, top-left, top-right, bottom-right corner.
        static const glm::vec2 at[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
        static const float from[4] = {-90, 0, 90, 180};
        c = {w * at[o].x, h * at[o].y};
        start = from[o];
        span = 90;
    } else {
        static const float from[4] = {-90, 0, 90, 180}; // top, right, bottom, left
        start = from[o];
    }
    const float sweep = span * fill.amount * (fill.clockwise ? 1 : -1);
    if (fill.method != wexa::FillMethod::Radial360 && !fill.clockwise) start += span;
    // Where a ray from the centre leaves the rectangle.
    auto edge = [&](float deg) {
        glm::vec2 d{std::cos(glm::radians(deg)), std::sin(glm::radians(deg))};
        float t = 1e9f;
        if (d.x > 1e-6f) t = std::min(t, (w - c.x) / d.x);
        if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
        if (d.y > 1e-6f) t = std::min(t, (h - c.y) / d.y);
        if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
        return c + d * std::max(t, 0.0f);
    };
    const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / 4)));
    for (int i = 0; i < steps; ++i)
        b.tri(&n, c, edge(start + sweep * i / steps), edge(start + sweep * (i + 1) / steps), col);
    ++b.quads;
}

// A picture over the part its fill shows: its pixels tinted by its colour, or the
// tinted rectangle when its file cannot be read.
void picture(Batch& b, const wexa::Node& n, const wexa::TexturePtr& tex, std::uint32_t color, const wexa::Fill& fill,
             float alpha) {
    float col[4];
    unpack(color, alpha, col);
    if (col[3] <= 0) return;
    float w = n.width(), h = n.height();
    b.setPicture(tex ? b.gl->textures.get(tex->name) : 0, {w, h});
    if (fill.method == wexa::FillMethod::Radial90 || fill.method == wexa::FillMethod::Radial180 ||
        fill.method == wexa::FillMethod::Radial360) {
        if (fill.amount > 0) radial(b, n, fill, col);
        b.setPicture(0, {1, 1});
        return;
    }
    float x0 = 0, y0 = 0, x1 = w, y1 = h;
    if (fill.method == wexa::FillMethod::Horizontal) {
        (fill.origin == 0 ? x1 : x0) = fill.origin == 0 ? w * fill.amount : w * (1 - fill.amount);
    } else if (fill.method == wexa::FillMethod::Vertical) {
        (fill.origin == 0 ? y1 : y0) = fill.origin == 0 ? h * fill.amount : h * (1 - fill.amount);
    }
    if (x1 > x0 && y1 > y0) b.rect(&n, x0, y0, x1, y1, col);
    b.setPicture(0, {1, 1});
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
                b.glyphQuad(&t, gx, gy, gx + g->width / scale, gy + g->height / scale, *g, col);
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
        if (img->texture()) picture(b, n, img->texture(), img->color(), img->fill(), a);
    } else if (auto* ld = dynamic_cast<const wexa::Loader*>(&n)) {
        if (ld->texture()) picture(b, n, ld->texture(), ld->color(), ld->fillInfo(), a);
    } else if (auto* tx = dynamic_cast<const wexa::Text*>(&n)) {
        text(b, *tx, a);
    } else if (auto* g = dynamic_cast<const wexa::Graph*>(&n)) {
        float col[4];
        unpack(g->fillColor(), a, col);
        if (col[3] > 0) {
            if (g->type() == wexa::GraphType::Rect) b.rect(&n, 0, 0, n.width(), n.height(), col);
            else if (g->type() == wexa::GraphType::Ellipse) b.ellipse(&n, n.width(), n.height(), col);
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
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, sizeof(Vert), reinterpret_cast<void*>(6 * sizeof(float)));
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
    // The SDK's canvases over the game's UI.
    drawCanvases(b, height);
    quads_ = b.quads;
    flushUi(b, *gl_, width, height);
}

void flushUi(Batch& b, Renderer::Gl& gl, int width, int height) {
    if (b.verts.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(gl.uiProgram);
    glUniform2f(glGetUniformLocation(gl.uiProgram, "uScreen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(glGetUniformLocation(gl.uiProgram, "uAtlas"), 0);
    glUniform1i(glGetUniformLocation(gl.uiProgram, "uPicture"), 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, gl.atlas);
    glBindVertexArray(gl.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, gl.uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.verts.size() * sizeof(Vert)), b.verts.data(), GL_STREAM_DRAW);
    // Everything in order; a run of picture triangles binds its picture first. Between
    // runs the picture bound does not matter (those triangles do not read it).
    size_t at = 0;
    glActiveTexture(GL_TEXTURE1);
    for (const Run& r : b.runs) {
        if (r.count == 0) continue;
        if (r.first > at) glDrawArrays(GL_TRIANGLES, static_cast<GLint>(at), static_cast<GLsizei>(r.first - at));
        glBindTexture(GL_TEXTURE_2D, r.picture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(r.first), static_cast<GLsizei>(r.count));
        at = r.first + r.count;
    }
    if (at < b.verts.size()) glDrawArrays(GL_TRIANGLES, static_cast<GLint>(at), static_cast<GLsizei>(b.verts.size() - at));
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_BLEND);
}

} // namespace desktop
