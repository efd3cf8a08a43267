// PNG writing for screenshots, with stb's image writer (one translation unit holds it).
#include "platform/desktop/Renderer.h"
#include "platform/kestle/Log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace desktop {

bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        kestle::Log::error("screenshot: no frame to write to " + path);
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        kestle::Log::error("screenshot: cannot write " + path);
        return false;
    }
    return true;
}

} // namespace desktop
