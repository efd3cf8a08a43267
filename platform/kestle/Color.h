// An RGBA colour with float channels in [0, 1] (values above 1 are allowed for HDR).
#pragma once
#include <glm/glm.hpp>

namespace kestle {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    glm::vec4 toVec4() const { return {r, g, b, a}; }
    bool operator==(const Color&) const = default;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

} // namespace kestle
