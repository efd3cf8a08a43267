// The UI pass's triangles (inside the back end only): the wexa stage and the canvases
// add coloured, glyph and picture triangles in screen pixels (y down) to one batch,
// drawn in order by flush().
#pragma once
#include "platform/desktop/RendererGl.h"
#include "platform/wexa/Node.h"

#include <glm/glm.hpp>

#include <cmath>
#include <cstdint>
#include <vector>

namespace desktop {

struct Vert {
    float x, y, r, g, b, a, u, v, kind;
};

// Consecutive vertices drawn with one picture bound.
struct Run {
    GLuint picture;
    size_t first, count;
};

struct Batch {
    std::vector<Vert> verts;
    std::vector<Run> runs;
    int quads = 0;
    Font* font = nullptr;
    Renderer::Gl* gl = nullptr;
    GLuint picture = 0; // the picture of the triangles being added (kind 2)
    glm::vec2 uvSize{1, 1}; // local size that maps to the whole picture

    void setPicture(GLuint t, glm::vec2 size) {
        picture = t;
        uvSize = size;
        if (t && (runs.empty() || runs.back().picture != t)) runs.push_back({t, verts.size(), 0});
    }
    // Points are in a node's local space, or in screen pixels for `n` null.
    void push(const wexa::Node* n, glm::vec2 p, const float col[4], float u, float v, float kind) {
        glm::vec2 s = n ? n->localToGlobal(p) : p;
        verts.push_back({s.x, s.y, col[0], col[1], col[2], col[3], u, v, kind});
        if (kind > 1.5f) runs.back().count = verts.size() - runs.back().first;
    }
    void tri(const wexa::Node* n, glm::vec2 a, glm::vec2 b, glm::vec2 c, const float col[4]) {
        for (glm::vec2 p : {a, b, c}) {
            if (picture) push(n, p, col, p.x / uvSize.x, p.y / uvSize.y, 2);
            else push(n, p, col, 0, 0, 0);
        }
    }
    // A textured quad: local corners (x0, y0)-(x1, y1) with atlas corners.
    void glyphQuad(const wexa::Node* n, float x0, float y0, float x1, float y1, const Renderer::Gl::AtlasGlyph& g,
                   const float col[4]) {
        auto v = [&](float x, float y, float u, float w) { push(n, {x, y}, col, u, w, 1); };
        v(x0, y0, g.u0, g.v0), v(x1, y0, g.u1, g.v0), v(x1, y1, g.u1, g.v1);
        v(x0, y0, g.u0, g.v0), v(x1, y1, g.u1, g.v1), v(x0, y1, g.u0, g.v1);
    }
    void rect(const wexa::Node* n, float x0, float y0, float x1, float y1, const float col[4]) {
        tri(n, {x0, y0}, {x1, y0}, {x1, y1}, col);
        tri(n, {x0, y0}, {x1, y1}, {x0, y1}, col);
        ++quads;
    }
    void ellipse(const wexa::Node* n, float w, float h, const float col[4]) {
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
inline void unpack(std::uint32_t c, float alpha, float out[4]) {
    out[0] = ((c >> 24) & 0xff) / 255.0f;
    out[1] = ((c >> 16) & 0xff) / 255.0f;
    out[2] = ((c >> 8) & 0xff) / 255.0f;
    out[3] = (c & 0xff) / 255.0f * alpha;
}

// Draws the batch over the frame (depth test off, blended).
void flushUi(Batch& b, Renderer::Gl& gl, int width, int height);

} // namespace desktop
