// Pictures as GL textures (inside the back end only): a PNG or JPEG file named by an
// asset address or a path, decoded once with stb_image and kept by name. A name that
// cannot be read is remembered as missing (logged once), so a frame never retries it.
//
//   GLuint t = textures.get("Assets/Game/res/number/1");   // 0 when there is none
#pragma once
#include <epoxy/gl.h>

#include <map>
#include <string>

namespace desktop {

class Textures {
public:
    Textures() = default;
    ~Textures();
    Textures(const Textures&) = delete;
    Textures& operator=(const Textures&) = delete;

    // The texture of a picture, 0 when it cannot be read. The name is tried as given
    // (under the assets folder when it is an address), then with ".png".
    GLuint get(const std::string& name);
    bool has(const std::string& name) { return get(name) != 0; }
    // Drops every texture (the GL context must still be current).
    void clear();

private:
    std::map<std::string, GLuint> byName_;
};

} // namespace desktop
