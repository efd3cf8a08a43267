// A picture handed to images and loaders. Headless there are no pixels: a texture is
// its name, its size and an optional native object owned by whoever made it (an engine
// texture from a web download, for example). Releasing a wrapper never frees the
// native object unless the maker says so in `onRelease`.
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace wexa {

struct Texture {
    std::string name; // file path or address it came from
    int width = 0, height = 0;
    std::shared_ptr<void> native;
    std::function<void(Texture&)> onRelease;

    ~Texture() {
        if (onRelease) onRelease(*this);
    }
};

using TexturePtr = std::shared_ptr<Texture>;

} // namespace wexa
