// The GL objects the renderer keeps (inside the back end only).
#pragma once
#include "platform/desktop/Font.h"
#include "platform/desktop/Renderer.h"
#include "platform/desktop/Textures.h"
#include "platform/kestle/Mesh.h"

#include <epoxy/gl.h>

#include <map>
#include <memory>
#include <string>

namespace desktop {

struct Renderer::Gl {
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        size_t vertexCount = 0, indexCount = 0;
        std::weak_ptr<const kestle::Mesh> owner;
    };
    bool ready = false;
    GLuint meshProgram = 0;
    GLuint uiProgram = 0, uiVao = 0, uiVbo = 0;
    GLuint worldProgram = 0, worldVao = 0, worldVbo = 0;
    Textures textures;
    // The disc that opens the ground over a hole's depth object (its top face).
    std::shared_ptr<kestle::Mesh> cap;
    const std::shared_ptr<kestle::Mesh>& openingCap();
    std::map<const kestle::Mesh*, GpuMesh> meshes;

    // Glyphs of UI texts in one coverage texture, packed in shelves; when it is full it
    // starts again empty.
    struct AtlasGlyph {
        float u0, v0, u1, v1;
        int width, height, left, top;
        float advance;
    };
    static constexpr int kAtlasSize = 1024;
    GLuint atlas = 0;
    int shelfX = 0, shelfY = 0, shelfH = 0;
    std::map<std::pair<char32_t, int>, AtlasGlyph> glyphs;
    const AtlasGlyph* glyph(Font& font, char32_t cp, int px);

    const GpuMesh& upload(const std::shared_ptr<kestle::Mesh>& mesh);
    void release(GpuMesh& m);
    bool initUi(std::string& error);
    bool initWorld(std::string& error);
};

} // namespace desktop
