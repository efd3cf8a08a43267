// PNG reading with stb's image loader (this translation unit holds it).
#include "tests/support/Screenshot.h"

#include <cstdlib>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace hole::test {

bool near(Rgb a, Rgb b, int tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

Shot readPng(const std::string& path) {
    Shot s;
    int n = 0;
    unsigned char* data = stbi_load(path.c_str(), &s.w, &s.h, &n, 4);
    if (!data) return Shot{};
    s.px.assign(data, data + static_cast<size_t>(s.w) * s.h * 4);
    stbi_image_free(data);
    return s;
}

} // namespace hole::test
