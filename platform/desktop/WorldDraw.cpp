// Text meshes, particles and trails as blended triangles in the world, after a camera's
// meshes. Text meshes lie in their object's plane (readable from its -Z side, as quads
// are) with glyphs from the UI font's atlas; particles are soft round billboards;
// trails are ribbons turned to the camera. Colours come from the renderer's material on
// the same object when there is one.
#include "platform/desktop/WorldDraw.h"

#include "platform/desktop/Font.h"
#include "platform/desktop/GlProgram.h"
#include "platform/desktop/RendererGl.h"
#include "platform/kestle/Camera.h"
#include "platform/kestle/Renderer.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace desktop {
namespace {

// Positions arrive already in world space, so one view-projection matrix serves particles, trails
// and text alike. The kind travels as the third texture coordinate and reaches the fragment shader
// as an interpolated float, so it is compared with 0.5 and 1.5 rather than tested for equality.
const char* kWorldVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec3 aUvKind;
uniform mat4 uViewProj;
out vec4 vColor;
out vec3 vUvKind;
void main() {
    vColor = aColor;
    vUvKind = aUvKind;
    gl_Position = uViewProj * vec4(aPos, 1.0);
})";

// Kinds: 0 a plain colour, 1 glyph coverage from the atlas, 2 a soft round dot.
const char* kWorldFs = R"(#version 330 core
in vec4 vColor;
in vec3 vUvKind;
uniform sampler2D uAtlas;
out vec4 frag;
void main() {
    if (vUvKind.z > 1.5) {
        vec2 d = vUvKind.xy * 2.0 - 1.0;
        float a = clamp(1.0 - dot(d, d), 0.0, 1.0);
        frag = vec4(vColor.rgb, vColor.a * a);
    } else if (vUvKind.z > 0.5) {
        frag = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUvKind.xy).r);
    } else {
        frag = vColor;
    }
})";

// Glyphs of text meshes are rendered at this pixel size, whatever their size on screen.
constexpr int kTextPx = 64;
// Particles: how many start a second, and how long one lives at most.
constexpr float kParticleRate = 16;
constexpr float kParticleLife = 1.0f;

// Ten packed floats. initWorld gives the offsets of the colour (3 floats in) and of u, v, kind (7
// floats in) by hand, so a change of order here must be made there too.
struct WVert {
    float x, y, z, r, g, b, a, u, v, kind;
};

// The first renderer that has a shared material decides; the fallback serves when none has one.
kestle::Color materialColour(const kestle::GameObject& o, kestle::Color fallback) {
    for (auto* r : o.getComponents<kestle::Renderer>())
        if (auto* m = r->sharedMaterial()) return m->color;
    return fallback;
}

// A number in 0..1 from an index and a salt, the same on every run.
float hash01(unsigned i, unsigned salt) {
    unsigned h = i * 2654435761u ^ (salt + 0x9e3779b9u + (i << 6) + (i >> 2));
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return (h & 0xffffff) / float(0x1000000);
}

// Appends two triangles for the parallelogram spanned by right and up from the corner o. uv holds
// left, top, right, bottom, so the lower corners take uv.w and the upper ones uv.y.
void quad(std::vector<WVert>& out, glm::vec3 o, glm::vec3 right, glm::vec3 up, const kestle::Color& c, glm::vec4 uv,
          float kind) {
    auto v = [&](glm::vec3 p, float u, float w) { out.push_back({p.x, p.y, p.z, c.r, c.g, c.b, c.a, u, w, kind}); };
    glm::vec3 p00 = o, p10 = o + right, p11 = o + right + up, p01 = o + up;
    v(p00, uv.x, uv.w), v(p10, uv.z, uv.w), v(p11, uv.z, uv.y);
    v(p00, uv.x, uv.w), v(p11, uv.z, uv.y), v(p01, uv.x, uv.y);
}

} // namespace

// Keeps raw pointers, so the lists must not outlive the components. A trail needs two points to
// have a segment, and drawWorld relies on that when it divides by the point count less one.
void WorldObjects::add(const kestle::GameObject& o) {
    if (auto* t = o.getComponent<kestle::TextMesh>(); t && !t->text.empty()) texts.push_back(t);
    if (auto* p = o.getComponent<kestle::ParticleSystem>(); p && p->isActiveAndEnabled() && p->isPlaying())
        particles.push_back(p);
    if (auto* tr = o.getComponent<kestle::TrailRenderer>(); tr && tr->isActiveAndEnabled() && tr->positionCount() >= 2)
        trails.push_back(tr);
}

// Works out the live particles from the clock alone: particle i starts at i / 16 seconds and gets
// its direction from hashes of i, so no state is kept between calls. At t = 2.5 with a life of 1,
// first is floor(1.5 * 16) = 24 and last is 40; number 24 has age 1 and alpha 0.
void particlesAt(const kestle::ParticleSystem& ps, std::vector<Particle>& out) {
    out.clear();
    const float t = ps.time() * std::max(ps.simulationSpeed, 0.0f);
    const float life = std::min(kParticleLife, std::max(ps.duration, 0.05f));
    // A looping system keeps starting particles; a single run stops at its duration.
    const float lastStart = ps.loop ? t : std::min(t, ps.duration);
    const int first = std::max(0, static_cast<int>(std::floor((t - life) * kParticleRate)));
    // For a single run of 2 seconds at t = 3.2, last stays at 32 while first is already 35, so the
    // loop yields nothing.
    const int last = static_cast<int>(std::floor(lastStart * kParticleRate));
    const float speed = 1.5f * ps.startSize;
    for (int i = first; i <= last; ++i) {
        float age = t - i / kParticleRate;
        // Rounding down can let in one particle that is already too old, so the exact age is
        // tested here.
        if (age < 0 || age > life) continue;
        // Outwards and upwards, in a cone around the system's up.
        float a = hash01(i, 1) * 6.2831853f, r = 0.35f + 0.65f * hash01(i, 2);
        glm::vec3 dir = glm::normalize(glm::vec3(std::cos(a) * r, 1.0f, std::sin(a) * r));
        glm::vec3 p = dir * speed * age;
        float k = age / life;
        out.push_back({p.x, p.y, p.z, ps.startSize * 0.3f * (1.0f - 0.5f * k), 1.0f - k});
    }
}

// Each glVertexAttribPointer call ties its attribute to the buffer bound at that moment, so
// worldVbo must be bound first. The vertex array remembers the layout, and a draw only has to bind
// it. A failed program build returns before any buffer is made.
bool Renderer::Gl::initWorld(std::string& error) {
    worldProgram = gl::buildProgram(kWorldVs, kWorldFs, error);
    if (!worldProgram) return false;
    glGenVertexArrays(1, &worldVao);
    glGenBuffers(1, &worldVbo);
    glBindVertexArray(worldVao);
    glBindBuffer(GL_ARRAY_BUFFER, worldVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(WVert), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(WVert), reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, sizeof(WVert), reinterpret_cast<void*>(7 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

// Built on the first call and kept in cap, so every caller gets the same mesh and a change to it
// shows everywhere.
const std::shared_ptr<kestle::Mesh>& Renderer::Gl::openingCap() {
    if (!cap) {
        // The top face of the built-in cylinder (radius 0.5 at y 1), facing up.
        constexpr int kSegments = 48;
        std::vector<glm::vec3> v{{0, 1, 0}};
        std::vector<glm::vec3> n{{0, 1, 0}};
        std::vector<int> tri;
        for (int i = 0; i < kSegments; ++i) {
            float a = 6.2831853f * i / kSegments;
            v.push_back({0.5f * std::cos(a), 1, 0.5f * std::sin(a)});
            n.push_back({0, 1, 0});
            // Vertex 0 is the centre, 1 to 48 the rim. Naming the next rim vertex before the
            // current one winds the triangle counter-clockwise seen from above; the modulo closes
            // the fan, as segment 47 gives 0, 1, 48.
            tri.insert(tri.end(), {0, 1 + (i + 1) % kSegments, 1 + i});
        }
        cap = std::make_shared<kestle::Mesh>();
        cap->setVertices(std::move(v));
        cap->setNormals(std::move(n));
        cap->setTriangles(std::move(tri));
    }
    return cap;
}

// Gathers what this camera sees into one vertex list in world space, then sends it in a single
// draw. The list runs particles, trails, text, and later entries blend over earlier ones.
void Renderer::drawWorld(const WorldObjects& world, const kestle::Camera& cam, const glm::mat4& viewProj,
                         const glm::quat& camRotation) {
    if (world.empty()) return;
    std::vector<WVert> verts;
    const uint32_t mask = cam.cullingMask;
    auto seen = [mask](const kestle::GameObject& o) { return (mask & (1u << (o.layer() & 31))) != 0; };
    const glm::vec3 camRight = camRotation * glm::vec3(1, 0, 0), camUp = camRotation * glm::vec3(0, 1, 0);
    const glm::vec3 camPos = cam.transform().position();

    std::vector<Particle> ps;
    for (auto* p : world.particles) {
        const auto& o = p->gameObject();
        if (!seen(o)) continue;
        kestle::Color c = materialColour(o, kestle::Color::white());
        const glm::mat4 m = o.transform().localToWorldMatrix();
        particlesAt(*p, ps);
        for (const auto& q : ps) {
            glm::vec3 at = glm::vec3(m * glm::vec4(q.x, q.y, q.z, 1));
            kestle::Color cc{c.r, c.g, c.b, c.a * q.alpha};
            // Starting half a size left of and below the centre keeps the particle centred on its
            // position. The size is in world units: the object's scale moves a particle but does
            // not enlarge it.
            quad(verts, at - (camRight + camUp) * q.size * 0.5f, camRight * q.size, camUp * q.size, cc, {0, 0, 1, 1}, 2);
        }
    }
    for (auto* tr : world.trails) {
        const auto& o = tr->gameObject();
        if (!seen(o)) continue;
        kestle::Color c = materialColour(o, kestle::Color::white());
        const auto& pts = tr->points();
        const float n = static_cast<float>(pts.size() - 1);
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            glm::vec3 a = pts[i].position, b = pts[i + 1].position;
            glm::vec3 along = b - a;
            if (glm::length(along) < 1e-5f) continue;
            // Perpendicular to both the segment and the line of sight, so the ribbon turns its
            // width to the camera. It shrinks to zero when the camera lies on the segment's line,
            // where normalising would divide by zero, hence the length test.
            glm::vec3 side = glm::cross(along, camPos - a);
            if (glm::length(side) < 1e-5f) continue;
            side = glm::normalize(side);
            // Points run oldest first: the newest end takes the start width.
            float wa = glm::mix(tr->endWidth, tr->startWidth, i / n), wb = glm::mix(tr->endWidth, tr->startWidth, (i + 1) / n);
            // One alpha per segment, rising towards the newest end: five points give n = 4 and
            // factors 0.2, 0.4, 0.6 and 0.8.
            kestle::Color ca{c.r, c.g, c.b, c.a * (0.2f + 0.8f * i / n)};
            glm::vec3 a0 = a - side * wa * 0.5f, a1 = a + side * wa * 0.5f, b0 = b - side * wb * 0.5f, b1 = b + side * wb * 0.5f;
            for (glm::vec3 pnt : {a0, b0, b1, a0, b1, a1}) verts.push_back({pnt.x, pnt.y, pnt.z, ca.r, ca.g, ca.b, ca.a, 0, 0, 0});
        }
    }
    Font* font = font_ && font_->isOpen() ? font_ : nullptr;
    // Without an open font this loops over an empty list, so particles and trails are still drawn.
    for (auto* t : font ? world.texts : std::vector<const kestle::TextMesh*>{}) {
        const auto& o = t->gameObject();
        if (!seen(o)) continue;
        // One character unit is characterSize local units high at the font's own size (10).
        const float em = t->characterSize * (t->fontSize > 0 ? t->fontSize / 10.0f : 1.0f);
        const float k = em / kTextPx; // local units per glyph pixel
        std::vector<std::string> lines;
        for (size_t s = 0;;) {
            size_t nl = t->text.find('\n', s);
            lines.push_back(t->text.substr(s, nl == std::string::npos ? std::string::npos : nl - s));
            if (nl == std::string::npos) break;
            s = nl + 1;
        }
        // The anchor is read as row * 3 + column, with rows top, middle, bottom and columns left,
        // centre, right. Two lines of em 1 with anchor 4 give total 2 and top 1, so the line tops
        // sit at 1 and 0.
        const int a = static_cast<int>(t->anchor);
        const float total = lines.size() * em;
        const float top = a / 3 == 0 ? 0 : a / 3 == 1 ? total / 2 : total; // y of the first line's top
        const glm::mat4 m = o.transform().localToWorldMatrix();
        const float asc = font->ascender(kTextPx) * k;
        for (size_t li = 0; li < lines.size(); ++li) {
            const float w = font->lineWidth(lines[li], kTextPx) * k;
            float x = a % 3 == 0 ? 0 : a % 3 == 1 ? -w / 2 : -w;
            const float baseline = top - li * em - asc;
            for (size_t i = 0; i < lines[li].size();) {
                char32_t cp = wexa::utf8Next(lines[li], i);
                const auto* g = gl_->glyph(*font, cp, kTextPx);
                if (!g) continue;
                if (g->width > 0 && g->height > 0) {
                    float gx = x + g->left * k, gy = baseline + g->top * k; // top of the glyph, y up
                    glm::vec3 o0 = glm::vec3(m * glm::vec4(gx, gy - g->height * k, 0, 1));
                    // A zero w leaves out the translation: r and u are edges, not points, but
                    // still take the object's rotation and scale.
                    glm::vec3 r = glm::vec3(m * glm::vec4(g->width * k, 0, 0, 0));
                    glm::vec3 u = glm::vec3(m * glm::vec4(0, g->height * k, 0, 0));
                    quad(verts, o0, r, u, t->color, {g->u0, g->v0, g->u1, g->v1}, 1);
                }
                x += g->advance * k;
            }
        }
    }
    if (verts.empty()) return;
    glEnable(GL_DEPTH_TEST);
    // Depth is tested but not written, so meshes in front hide these triangles while the triangles
    // do not hide one another.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(gl_->worldProgram);
    glUniformMatrix4fv(glGetUniformLocation(gl_->worldProgram, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1i(glGetUniformLocation(gl_->worldProgram, "uAtlas"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, gl_->atlas);
    glBindVertexArray(gl_->worldVao);
    glBindBuffer(GL_ARRAY_BUFFER, gl_->worldVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(WVert)), verts.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    worldTriangles_ += static_cast<int>(verts.size() / 3);
}

} // namespace desktop
