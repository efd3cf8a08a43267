// Draws a frame into the current GL context: the engine's render data (cameras in
// depth order, each drawing the mesh renderers it sees in render-queue order, opaque
// first and then transparent ones blended far to near, lit by the first directional
// light, up to four point lights and the ambient of RenderSettings; sprites as unlit
// tinted quads in the transparent queue), then the wexa
// stage over it (images, graphs, texts and their descendants with alpha, rotation and
// scale; a picture without pixels is its tinted rectangle), then the canvases of the
// canvas UI (CanvasDraw.cpp).
//
// Shading is simple: per-pixel Lambert, no shadows. Pictures (PNG or JPEG files) show on
// meshes whose material names a texture, on sprites and on UI images; the hole's depth
// object opens the ground (see Renderer.cpp); text meshes, particles and trails are
// drawn after each camera's meshes (WorldDraw.cpp).
//
//   desktop::Renderer r;              // after the window's GL context exists
//   r.draw(win.drawableWidth(), win.drawableHeight());
//   r.readPixels(w, h, rgba);         // the frame just drawn, top row first
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kestle {
class Camera;
}

namespace desktop {

class Font;
struct WorldObjects;
struct Batch;

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // False with error() set when the shaders do not build (no GL 3.3 core).
    bool init();
    const std::string& error() const { return error_; }

    // UI texts draw with this font (not owned; it must outlive the renderer); without
    // one they are not drawn.
    void setFont(Font* font) { font_ = font; }

    void draw(int width, int height);
    // RGBA8 rows of the back buffer, top row first.
    void readPixels(int width, int height, std::vector<std::uint8_t>& rgba) const;

    // Counts of the last frame, for tests and the frame-time benchmark.
    int meshesDrawn() const { return meshes_; }
    int uiQuadsDrawn() const { return quads_; }
    // Triangles of text meshes, particles and trails.
    int worldTrianglesDrawn() const { return worldTriangles_; }

    // The GL objects, defined inside the back end (RendererGl.h).
    struct Gl;

private:
    std::unique_ptr<Gl> gl_;
    std::string error_;
    int meshes_ = 0, quads_ = 0, worldTriangles_ = 0;
    Font* font_ = nullptr;
    void drawScene(int width, int height);
    void drawUi(int width, int height);
    void drawCanvases(Batch& b, int height);
    void drawWorld(const WorldObjects& world, const kestle::Camera& cam, const glm::mat4& viewProj,
                   const glm::quat& camRotation);
    // The last immediate-mode GUI pass, over everything (GuiDraw.cpp).
    void drawGui(int width, int height);
};

// Writes RGBA8 rows (top row first) as a PNG; false with a log line when it cannot.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

} // namespace desktop
