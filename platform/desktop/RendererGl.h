// The GL objects the renderer keeps (inside the back end only).
#pragma once
#include "platform/desktop/Renderer.h"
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
    std::map<const kestle::Mesh*, GpuMesh> meshes;

    const GpuMesh& upload(const std::shared_ptr<kestle::Mesh>& mesh);
    void release(GpuMesh& m);
    bool initUi(std::string& error);
};

} // namespace desktop
