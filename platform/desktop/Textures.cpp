// Decodes pictures with stb_image (this translation unit holds it) into GL textures.
#include "platform/desktop/Textures.h"

#include "platform/kestle/Application.h"
#include "platform/kestle/Log.h"

// Private to this file: the tests link their own copy of the decoder.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb/stb_image.h>

#include <filesystem>

namespace desktop {
namespace {

GLuint upload(const unsigned char* rgba, int w, int h) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
    return t;
}

} // namespace

Textures::~Textures() {
    // The renderer clears its textures while its context is current; nothing is left here.
}

GLuint Textures::get(const std::string& name) {
    if (name.empty()) return 0;
    if (auto it = byName_.find(name); it != byName_.end()) return it->second;
    GLuint tex = 0;
    const std::string base = kestle::Application::resolveAsset(name);
    for (const std::string& path : {base, base + ".png"}) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        int w = 0, h = 0, n = 0;
        unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
        if (!px) {
            kestle::Log::warning("renderer: cannot decode picture " + path + ": " + stbi_failure_reason());
            continue;
        }
        tex = upload(px, w, h);
        stbi_image_free(px);
        break;
    }
    byName_[name] = tex;
    return tex;
}

void Textures::clear() {
    for (auto& [name, t] : byName_)
        if (t) glDeleteTextures(1, &t);
    byName_.clear();
}

} // namespace desktop
