// Screenshots as the window tests read them: a PNG file (the app's --screenshot, the
// frame loop's last frame) or the renderer's pixels, as rows of RGBA from the top.
//
//   hole::test::Shot s = hole::test::readPng(file);
//   ASSERT_GT(s.w, 0) << "no screenshot";
//   EXPECT_TRUE(hole::test::near(s.at(x, y), {255, 0, 0}, 8));
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace hole::test {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// Every channel within `tol` of the other's.
bool near(Rgb a, Rgb b, int tol);

struct Shot {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px; // w * h * 4 bytes, the top row first

    Rgb at(int x, int y) const {
        const std::uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        return {p[0], p[1], p[2]};
    }
};

// The picture of a PNG file; an empty one (w == 0) when it is missing or unreadable.
Shot readPng(const std::string& path);

} // namespace hole::test
