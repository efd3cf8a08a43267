// Ear clipping: exact index lists for the documented cases (the convex triangle, the
// square and its reverse, straight corners, a corner on an ear's edge, each axis), and
// empty results for degenerate polygons.
#include "gameplay/tilemap/Triangulation.h"

#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using hole::test::EngineTest;
using V = std::vector<glm::vec3>;

// Corners in the x-z plane (y 0) from (x, z) pairs.
V xz(std::initializer_list<std::pair<float, float>> pts) {
    V v;
    for (auto [x, z] : pts) v.push_back({x, 0, z});
    return v;
}

TEST_F(EngineTest, TriangulationGivesTheExactIndices) {
    struct Case {
        const char* what;
        V corners;
        CompareAxle axis;
        std::optional<std::vector<int>> expected;
        const char* logLine;
    };
    const Case cases[] = {
        {"convex triangle", xz({{0, 0}, {1, 0}, {0, 1}}), CompareAxle::Y, std::vector<int>{2, 0, 1}, nullptr},
        {"square", xz({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), CompareAxle::Y, std::vector<int>{3, 0, 1, 3, 1, 2}, nullptr},
        {"square reversed", xz({{0, 1}, {1, 1}, {1, 0}, {0, 0}}), CompareAxle::Y, std::nullopt, "GetTriangles null"},
        // Corner 0 is straight (c = 0): convex, so it is the first ear (a sliver).
        {"straight corner", xz({{1, 0}, {2, 0}, {1, 1}, {0, 0}}), CompareAxle::Y, std::vector<int>{3, 0, 1, 3, 1, 2}, nullptr},
        // Corner 3 (1, 1) is concave and lies on the edges of the ears at 0 and 1, which
        // it blocks; the first cut is at corner 2.
        {"corner on an ear's edge", xz({{0, 0}, {2, 0}, {2, 2}, {1, 1}, {0, 2}}), CompareAxle::Y,
         std::vector<int>{1, 2, 3, 0, 1, 3, 4, 0, 3}, nullptr},
        {"axis Z, clockwise in x-y", V{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, CompareAxle::Z, std::vector<int>{2, 0, 1}, nullptr},
        {"axis X, clockwise in y-z", V{{0, 0, 0}, {0, 0, 1}, {0, 1, 0}}, CompareAxle::X, std::vector<int>{2, 0, 1}, nullptr},
        {"axis Y ignores height", V{{0, 5, 0}, {1, -2, 0}, {0, 9, 1}}, CompareAxle::Y, std::vector<int>{2, 0, 1}, nullptr},
        {"no corners", V{}, CompareAxle::Y, std::vector<int>{}, "0 corners, no triangle"},
        {"one corner", xz({{3, 3}}), CompareAxle::Y, std::vector<int>{}, "1 corners, no triangle"},
        {"two corners", xz({{0, 0}, {1, 0}}), CompareAxle::Y, std::vector<int>{}, "2 corners, no triangle"},
        {"collinear", xz({{0, 0}, {1, 1}, {3, 3}, {2, 2}}), CompareAxle::Y, std::vector<int>{}, "lie on one line"},
        {"repeated corner", xz({{0, 0}, {1, 0}, {1, 0}, {0, 1}}), CompareAxle::Y, std::vector<int>{},
         "corners 1 and 2 are the same point"},
        // Same in the x-z plane, different only along the compare axis.
        {"repeated across the axis", V{{0, 0, 0}, {1, 0, 0}, {0, 3, 0}}, CompareAxle::Y, std::vector<int>{},
         "corners 0 and 2 are the same point"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log().clear();
        Triangulation t(c.corners);
        t.SetCompareAxle(c.axis);
        EXPECT_EQ(t.GetTriangles(), c.expected);
        if (c.logLine) EXPECT_TRUE(log().contains(c.logLine));
        else EXPECT_EQ(log().lines().size(), 0u);
        EXPECT_EQ(t.GetTriangles(), c.expected) << "a second call gives the same";
    }
}

TEST_F(EngineTest, TriangulationIsInCountsEdgesAndCorners) {
    Triangulation t(V{});
    const glm::vec3 a{0, 0, 0}, b{2, 0, 0}, c{0, 0, 2};
    struct Case { glm::vec3 p; bool in; };
    for (auto k : {Case{{0.5f, 0, 0.5f}, true}, Case{{1, 0, 1}, true}, Case{{0, 0, 0}, true}, Case{{1, 0, 0}, true},
                   Case{{1.5f, 0, 1.5f}, false}, Case{{-0.1f, 0, 1}, false}, Case{{0.5f, 7, 0.5f}, true}})
        EXPECT_EQ(t.IsIn(k.p, a, b, c), k.in) << k.p.x << "," << k.p.y << "," << k.p.z;
}

} // namespace
