// The 3D half of the renderer: collects the mesh renderers and lights of every loaded
// scene and draws them for each camera; the world's particles, text meshes, trails and
// sprites follow each camera's meshes (WorldDraw.cpp). The UI half is in UiDraw.cpp.
//
// The hole is a pit: a mesh whose material's shader is "Hole/Depth" (the hole's depth
// object, a cylinder under the ground) first marks its top face in the stencil buffer;
// meshes of the "Hole/Ground" shader (the ground) are not drawn there, and the depth
// object's inside is drawn there as the pit's walls and bottom, so whatever sinks into
// the opening is seen going down inside it.
#include "platform/desktop/Renderer.h"

#include "platform/desktop/GlProgram.h"
#include "platform/desktop/RendererGl.h"
#include "platform/desktop/WorldDraw.h"
#include "platform/kestle/Camera.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Light.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/MeshRenderer.h"
#include "platform/kestle/RenderSettings.h"
#include "platform/kestle/Scene.h"
#include "platform/kestle/SpriteRenderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

namespace desktop {
namespace {

const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform vec4 uUvTransform;
out vec2 vUv;
uniform mat4 uViewProj;
uniform mat3 uNormal;
out vec3 vWorld;
out vec3 vNormal;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormal * aNormal;
    vUv = aUv * uUvTransform.zw + uUvTransform.xy;
    gl_Position = uViewProj * w;
})";

const char* kMeshFs = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform bool uUnlit;
uniform bool uPit;
uniform bool uTextured;
uniform sampler2D uTex;
uniform vec3 uSky;
uniform vec3 uEquator;
uniform vec3 uGround;
uniform vec3 uDirToLight;
uniform vec3 uDirColor;
uniform int uPointCount;
uniform vec3 uPointPos[4];
uniform vec3 uPointColor[4];
uniform float uPointRange[4];
out vec4 frag;
void main() {
    vec4 base = uTextured ? uColor * texture(uTex, vUv) : uColor;
    if (uUnlit) {
        frag = base;
        return;
    }
    if (uPit) {
        // Inside the hole: the walls darken from the opening down.
        float k = clamp(1.0 + vWorld.y / 1.2, 0.0, 1.0);
        frag = vec4(mix(base.rgb, vec3(0.2), k * k), 1.0);
        return;
    }
    vec3 n = normalize(vNormal);
    float up = n.y;
    vec3 light = up > 0.0 ? mix(uEquator, uSky, up) : mix(uEquator, uGround, -up);
    light += uDirColor * max(dot(n, uDirToLight), 0.0);
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPos[i] - vWorld;
        float dist = max(length(d), 1e-4);
        float att = clamp(1.0 - dist / uPointRange[i], 0.0, 1.0);
        light += uPointColor[i] * max(dot(n, d / dist), 0.0) * att * att;
    }
    // Below the ground (only seen through an opening) light fades with depth.
    light *= clamp(1.0 + vWorld.y, 0.15, 1.0);
    frag = vec4(base.rgb * light, base.a);
})";

// A queue above this, or a colour not fully opaque, draws blended after the opaque ones.
constexpr int kTransparentFrom = 2500;
// Sprites without a material of their own draw in the transparent queue, as phones do.
constexpr int kSpriteQueue = 3000;

// How an item takes part in the hole's opening.
enum class Role { Normal, Pit, Ground };
constexpr const char* kPitShader = "Hole/Depth";
constexpr const char* kGroundShader = "Hole/Ground";

struct Item {
    std::shared_ptr<kestle::Mesh> mesh;
    glm::mat4 model;
    kestle::Color color;
    int queue;
    int layer;
    bool transparent;
    bool unlit = false; // sprites: their colour as is, seen from both sides
    float sortDepth = 0;
    Role role = Role::Normal;
    GLuint texture = 0;
    glm::vec4 uvTransform{0, 0, 1, 1}; // offset, scale
};

struct Lights {
    glm::vec3 dirToLight{0, 1, 0};
    glm::vec3 dirColor{0};
    std::vector<glm::vec3> pointPos, pointColor;
    std::vector<float> pointRange;
};

glm::vec3 rgb(const kestle::Color& c) { return {c.r, c.g, c.b}; }

void collect(const kestle::GameObject& o, std::vector<Item>& items, std::vector<const kestle::Light*>& lights,
             WorldObjects& world, Textures& textures) {
    if (o.isDestroyed() || !o.activeInHierarchy()) return;
    if (auto* r = o.getComponent<kestle::MeshRenderer>(); r && r->isActiveAndEnabled()) {
        auto* f = o.getComponent<kestle::MeshFilter>();
        if (f && f->sharedMesh && !f->sharedMesh->triangles().empty()) {
            const kestle::Material* m = r->sharedMaterial();
            kestle::Color c = m ? m->color : kestle::Color::white();
            int q = m ? m->renderQueue : kestle::Material::kGeometryQueue;
            Item it{f->sharedMesh, o.transform().localToWorldMatrix(), c, q, o.layer(),
                    q > kTransparentFrom || c.a < 1.0f};
            if (m && m->shader == kPitShader) {
                it.role = Role::Pit;
                it.transparent = false;
            } else if (m && m->shader == kGroundShader) {
                it.role = Role::Ground;
            }
            if (m && !m->mainTexture.empty() && !f->sharedMesh->uv().empty()) {
                it.texture = textures.get(m->mainTexture);
                it.uvTransform = {m->mainTextureOffset, m->mainTextureScale};
            }
            items.push_back(std::move(it));
        }
    }
    world.add(o);
    // A sprite is a unit quad in its object's plane, tinted by its colour and its
    // material's, showing its picture; one whose picture cannot be read is left out (a
    // text mesh beside it says what it shows).
    if (auto* sp = o.getComponent<kestle::SpriteRenderer>(); sp && sp->isActiveAndEnabled() && !sp->sprite.empty()) {
        GLuint tex = textures.get(sp->sprite);
        const kestle::Material* m = sp->sharedMaterial();
        kestle::Color c = sp->color;
        if (m) c = {c.r * m->color.r, c.g * m->color.g, c.b * m->color.b, c.a * m->color.a};
        int q = m ? std::max(m->renderQueue, kSpriteQueue) : kSpriteQueue;
        Item it{kestle::Mesh::primitive(kestle::PrimitiveType::Quad), o.transform().localToWorldMatrix(), c, q, o.layer(), true};
        it.unlit = true;
        it.texture = tex;
        if (sp->flipX || sp->flipY) it.uvTransform = {sp->flipX ? 1 : 0, sp->flipY ? 1 : 0, sp->flipX ? -1 : 1, sp->flipY ? -1 : 1};
        if (tex) items.push_back(std::move(it));
    }
    for (auto* l : o.getComponents<kestle::Light>())
        if (l->isActiveAndEnabled()) lights.push_back(l);
    for (auto& ch : o.children()) collect(*ch, items, lights, world, textures);
}

Lights gatherLights(const std::vector<const kestle::Light*>& all, uint32_t mask) {
    Lights out;
    bool haveDir = false;
    for (auto* l : all) {
        if (!(l->cullingMask & mask)) continue;
        glm::vec3 c = rgb(l->color) * l->intensity;
        if (l->type == kestle::LightType::Directional) {
            if (haveDir) continue; // one directional light
            haveDir = true;
            out.dirToLight = -glm::normalize(l->transform().forward());
            out.dirColor = c;
        } else if (out.pointPos.size() < 4) {
            // Spot lights are lit as point lights.
            out.pointPos.push_back(l->transform().position());
            out.pointColor.push_back(c);
            out.pointRange.push_back(std::max(l->range, 0.001f));
        }
    }
    return out;
}

void ambient(glm::vec3& sky, glm::vec3& equator, glm::vec3& ground) {
    using RS = kestle::RenderSettings;
    float k = RS::ambientIntensity();
    if (RS::ambientMode() == kestle::AmbientMode::Trilight) {
        sky = rgb(RS::ambientSkyColor()) * k;
        equator = rgb(RS::ambientEquatorColor()) * k;
        ground = rgb(RS::ambientGroundColor()) * k;
    } else {
        sky = equator = ground = rgb(RS::ambientLight()) * k;
    }
}

} // namespace

Renderer::Renderer() : gl_(std::make_unique<Gl>()) {}

Renderer::~Renderer() {
    if (!gl_->ready) return;
    for (auto& [k, m] : gl_->meshes) gl_->release(m);
    glDeleteProgram(gl_->meshProgram);
    glDeleteProgram(gl_->uiProgram);
    glDeleteProgram(gl_->worldProgram);
    glDeleteVertexArrays(1, &gl_->worldVao);
    glDeleteBuffers(1, &gl_->worldVbo);
    gl_->textures.clear();
    glDeleteTextures(1, &gl_->atlas);
    glDeleteVertexArrays(1, &gl_->uiVao);
    glDeleteBuffers(1, &gl_->uiVbo);
}

bool Renderer::init() {
    gl_->meshProgram = gl::buildProgram(kMeshVs, kMeshFs, error_);
    if (!gl_->meshProgram) return false;
    if (!gl_->initUi(error_)) return false;
    if (!gl_->initWorld(error_)) return false;
    gl_->ready = true;
    return true;
}

void Renderer::Gl::release(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
}

const Renderer::Gl::GpuMesh& Renderer::Gl::upload(const std::shared_ptr<kestle::Mesh>& shared) {
    const kestle::Mesh& mesh = *shared;
    auto& g = meshes[&mesh];
    // A mesh made at the address of one that is gone is a new mesh.
    if (g.vao && g.owner.lock() != shared) g.vertexCount = g.indexCount = static_cast<size_t>(-1);
    g.owner = shared;
    const auto& v = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& uv = mesh.uv();
    const auto& t = mesh.triangles();
    // Meshes are re-sent when their size changes; an edit keeping the counts is missed
    // until then (the game edits no mesh in place).
    if (g.vao && g.vertexCount == v.size() && g.indexCount == t.size()) return g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
    }
    std::vector<float> data;
    data.reserve(v.size() * 8);
    for (size_t i = 0; i < v.size(); ++i) {
        glm::vec3 nn = i < n.size() ? n[i] : glm::vec3(0, 1, 0);
        glm::vec2 tc = i < uv.size() ? uv[i] : glm::vec2(0);
        data.insert(data.end(), {v[i].x, v[i].y, v[i].z, nn.x, nn.y, nn.z, tc.x, tc.y});
    }
    std::vector<GLuint> idx(t.begin(), t.end());
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(GLuint)), idx.data(), GL_STATIC_DRAW);
    constexpr GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    g.vertexCount = v.size();
    g.indexCount = t.size();
    return g;
}

void Renderer::draw(int width, int height) {
    meshes_ = quads_ = worldTriangles_ = 0;
    if (!gl_->ready || width <= 0 || height <= 0) return;
    glViewport(0, 0, width, height);
    drawScene(width, height);
    drawUi(width, height);
    drawGui(width, height);
}

void Renderer::drawScene(int width, int height) {
    std::vector<Item> items;
    std::vector<const kestle::Light*> lights;
    WorldObjects world;
    std::vector<kestle::Scene*> scenes;
    for (int i = 0; i < kestle::SceneManager::sceneCount(); ++i) scenes.push_back(kestle::SceneManager::sceneAt(i));
    if (auto* d = kestle::SceneManager::dontDestroyOnLoadScene(); d && std::find(scenes.begin(), scenes.end(), d) == scenes.end())
        scenes.push_back(d);
    for (auto* s : scenes)
        if (s)
            for (auto* o : s->rootObjects()) collect(*o, items, lights, world, gl_->textures);

    // GPU copies of meshes nobody holds any more go.
    for (auto it = gl_->meshes.begin(); it != gl_->meshes.end();) {
        if (it->second.owner.expired()) {
            gl_->release(it->second);
            it = gl_->meshes.erase(it);
        } else {
            ++it;
        }
    }

    auto cams = kestle::Camera::allCameras();
    std::stable_sort(cams.begin(), cams.end(), [](auto* a, auto* b) { return a->depth < b->depth; });
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The engine's world is left-handed and its front faces wind clockwise on screen;
    // the view's z flip changes depth only, so the screen winding stays clockwise.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    bool first = true;
    for (auto* cam : cams) {
        if (first) {
            auto bg = cam->backgroundColor;
            glClearColor(bg.r, bg.g, bg.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            first = false;
        } else {
            glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        }
        const auto& ct = cam->transform();
        glm::mat4 camWorld = glm::translate(glm::mat4(1), ct.position()) * glm::mat4_cast(ct.rotation());
        glm::mat4 view = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::inverse(camWorld);
        float aspect = static_cast<float>(width) / height;
        glm::mat4 proj;
        if (cam->orthographic) {
            float h = cam->orthographicSize, w = h * aspect;
            proj = glm::ortho(-w, w, -h, h, cam->nearClipPlane, cam->farClipPlane);
        } else {
            proj = glm::perspective(glm::radians(cam->fieldOfView), aspect, cam->nearClipPlane, cam->farClipPlane);
        }
        glm::mat4 viewProj = proj * view;

        std::vector<Item> seen;
        for (auto& it : items)
            if (cam->cullingMask & (1u << (it.layer & 31))) {
                seen.push_back(it);
                glm::vec4 c = view * it.model * glm::vec4(0, 0, 0, 1);
                seen.back().sortDepth = -c.z; // distance in front of the camera
            }
        std::stable_sort(seen.begin(), seen.end(), [](const Item& a, const Item& b) {
            if (a.transparent != b.transparent) return !a.transparent;
            if (a.queue != b.queue) return a.queue < b.queue;
            if (a.transparent) return a.sortDepth > b.sortDepth; // far to near
            return false;
        });

        Lights L = gatherLights(lights, cam->cullingMask);
        glm::vec3 sky, equator, ground;
        ambient(sky, equator, ground);
        GLuint p = gl_->meshProgram;
        glUseProgram(p);
        glUniformMatrix4fv(glGetUniformLocation(p, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform3fv(glGetUniformLocation(p, "uSky"), 1, glm::value_ptr(sky));
        glUniform3fv(glGetUniformLocation(p, "uEquator"), 1, glm::value_ptr(equator));
        glUniform3fv(glGetUniformLocation(p, "uGround"), 1, glm::value_ptr(ground));
        glUniform3fv(glGetUniformLocation(p, "uDirToLight"), 1, glm::value_ptr(L.dirToLight));
        glUniform3fv(glGetUniformLocation(p, "uDirColor"), 1, glm::value_ptr(L.dirColor));
        int np = static_cast<int>(L.pointPos.size());
        glUniform1i(glGetUniformLocation(p, "uPointCount"), np);
        if (np) {
            glUniform3fv(glGetUniformLocation(p, "uPointPos"), np, glm::value_ptr(L.pointPos[0]));
            glUniform3fv(glGetUniformLocation(p, "uPointColor"), np, glm::value_ptr(L.pointColor[0]));
            glUniform1fv(glGetUniformLocation(p, "uPointRange"), np, L.pointRange.data());
        }
        GLint uModel = glGetUniformLocation(p, "uModel"), uNormal = glGetUniformLocation(p, "uNormal"),
              uColor = glGetUniformLocation(p, "uColor"), uUnlit = glGetUniformLocation(p, "uUnlit"),
              uPit = glGetUniformLocation(p, "uPit"), uTextured = glGetUniformLocation(p, "uTextured"),
              uUv = glGetUniformLocation(p, "uUvTransform");
        glUniform1i(glGetUniformLocation(p, "uTex"), 0);
        glUniform1i(uPit, 0);
        auto drawMesh = [&](const Item& it) {
            const auto& g = gl_->upload(it.mesh);
            glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(it.model)));
            glUniformMatrix4fv(uModel, 1, GL_FALSE, glm::value_ptr(it.model));
            glUniformMatrix3fv(uNormal, 1, GL_FALSE, glm::value_ptr(nm));
            glUniform4f(uColor, it.color.r, it.color.g, it.color.b, it.color.a);
            glUniform1i(uTextured, it.texture ? 1 : 0);
            glUniform4fv(uUv, 1, glm::value_ptr(it.uvTransform));
            if (it.texture) {
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, it.texture);
            }
            glBindVertexArray(g.vao);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(g.indexCount), GL_UNSIGNED_INT, nullptr);
            ++meshes_;
        };

        // The openings: the top faces of the depth objects set stencil 1 (no colour, no
        // depth); the pit's inside, drawn only there, shows its far walls and bottom.
        bool anyPit = false;
        glEnable(GL_STENCIL_TEST);
        for (auto& it : seen) {
            if (it.role != Role::Pit) continue;
            anyPit = true;
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glDepthMask(GL_FALSE);
            glStencilFunc(GL_ALWAYS, 1, 0xff);
            glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
            glDisable(GL_CULL_FACE);
            drawMesh({gl_->openingCap(), it.model, it.color, it.queue, it.layer, false});
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glDepthMask(GL_TRUE);
            glStencilFunc(GL_EQUAL, 1, 0xff);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            glEnable(GL_CULL_FACE);
            glCullFace(GL_FRONT); // the inside: faces turned away from the camera
            glUniform1i(uPit, 1);
            drawMesh(it);
            glUniform1i(uPit, 0);
            glCullFace(GL_BACK);
        }
        bool blending = false;
        for (auto& it : seen) {
            if (it.role == Role::Pit) continue;
            // The ground is not drawn over an opening; everything else is drawn anywhere.
            if (anyPit) {
                glStencilFunc(it.role == Role::Ground ? GL_NOTEQUAL : GL_ALWAYS, 1, 0xff);
            }
            if (it.transparent != blending) {
                blending = it.transparent;
                if (blending) {
                    glEnable(GL_BLEND);
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                    glDepthMask(GL_FALSE);
                } else {
                    glDisable(GL_BLEND);
                    glDepthMask(GL_TRUE);
                }
            }
            glUniform1i(uUnlit, it.unlit ? 1 : 0);
            if (it.unlit) glDisable(GL_CULL_FACE);
            else glEnable(GL_CULL_FACE);
            drawMesh(it);
        }
        glDisable(GL_STENCIL_TEST);
        glDisable(GL_CULL_FACE);
        glBindTexture(GL_TEXTURE_2D, 0);
        // Particles, text meshes, trails: blended over the meshes, tested against them.
        drawWorld(world, *cam, viewProj, ct.rotation());
        glUseProgram(p);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    glDisable(GL_CULL_FACE);
    if (first) {
        // No camera: the frame is cleared to black, as on a phone.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glBindVertexArray(0);
}

void Renderer::readPixels(int width, int height, std::vector<std::uint8_t>& rgba) const {
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    if (width <= 0 || height <= 0) return;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    std::vector<std::uint8_t> up(rgba.size());
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, up.data());
    // GL rows start at the bottom.
    size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(up.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row), row,
                    rgba.begin() + static_cast<std::ptrdiff_t>(y * row));
}

} // namespace desktop
