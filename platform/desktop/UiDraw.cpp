// The 2D half of the renderer: the wexa stage drawn over the 3D frame. Every image,
// loader and graph becomes coloured triangles in stage pixels (y down); corners go
// through the node's localToGlobal, so position, pivot, scale and rotation of every
// ancestor apply. Alpha multiplies down the tree; children stack by z, then in order.
#include "platform/desktop/GlProgram.h"
#include "platform/desktop/Renderer.h"
#include "platform/desktop/RendererGl.h"
#include "platform/wexa/Component.h"
#include "platform/wexa/Image.h"
#include "platform/wexa/Loader.h"
#include "platform/wexa/Root.h"

#include <algorithm>
#include <cmath>

namespace desktop {
namespace {

const char* kUiVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec4 aColor;
uniform vec2 uScreen;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
})";

const char* kUiFs = R"(#version 330 core
in vec4 vColor;
out vec4 frag;
void main() { frag = vColor; })";

struct Vert {
    float x, y, r, g, b, a;
};

struct Batch {
    std::vector<Vert> verts;
    int quads = 0;

    void tri(const wexa::Node& n, glm::vec2 a, glm::vec2 b, glm::vec2 c, const float col[4]) {
        for (glm::vec2 p : {a, b, c}) {
            glm::vec2 s = n.localToGlobal(p);
            verts.push_back({s.x, s.y, col[0], col[1], col[2], col[3]});
        }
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

void walk(const wexa::Node& n, float alpha, Batch& b) {
    if (n.isDestroyed() || !n.shown()) return;
    float a = alpha * n.alpha();
    if (a <= 0) return;
    if (auto* img = dynamic_cast<const wexa::Image*>(&n)) {
        picture(b, n, img->color(), img->fill(), a);
    } else if (auto* ld = dynamic_cast<const wexa::Loader*>(&n)) {
        if (!ld->url().empty() || ld->texture()) picture(b, n, ld->color(), ld->fillInfo(), a);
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
    glBindVertexArray(0);
    return true;
}

void Renderer::drawUi(int width, int height) {
    Batch b;
    walk(wexa::Root::inst(), 1.0f, b);
    quads_ = b.quads;
    if (b.verts.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(gl_->uiProgram);
    glUniform2f(glGetUniformLocation(gl_->uiProgram, "uScreen"), static_cast<float>(width), static_cast<float>(height));
    glBindVertexArray(gl_->uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, gl_->uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.verts.size() * sizeof(Vert)), b.verts.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(b.verts.size()));
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

} // namespace desktop
