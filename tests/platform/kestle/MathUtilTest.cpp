// Critically damped smoothing, as the camera follow uses it.
#include "platform/kestle/MathUtil.h"

#include <gtest/gtest.h>

using namespace kestle;

TEST(SmoothDamp, ApproachesWithoutOvershootAndKeepsItsVelocity) {
    glm::vec3 p(0.0f), v(0.0f);
    const glm::vec3 target(10, 0, -5);
    float last = glm::length(target - p);
    glm::vec3 atSmoothTime{};
    for (int i = 1; i <= 120; ++i) {
        p = math::smoothDamp(p, target, v, 0.2f, 1.0f / 60.0f);
        float d = glm::length(target - p);
        EXPECT_LE(d, last + 1e-5f) << "frame " << i << ": never moves away or past";
        last = d;
        if (i == 12) atSmoothTime = p;
    }
    // A critically damped spring covers 1 - 3/e^2 (about 59 %) of the way in one smooth time.
    EXPECT_NEAR(glm::length(atSmoothTime) / glm::length(target), 0.594f, 0.02f);
    EXPECT_LT(last, 1e-3f) << "there after 2 s";

    // Dropping the velocity between calls moves slower: the state matters.
    glm::vec3 q(0.0f);
    for (int i = 0; i < 12; ++i) {
        glm::vec3 fresh(0.0f);
        q = math::smoothDamp(q, target, fresh, 0.2f, 1.0f / 60.0f);
    }
    EXPECT_LT(glm::length(q), glm::length(atSmoothTime));

    float speed = 0;
    EXPECT_FLOAT_EQ(math::smoothDamp(3.0f, 8.0f, speed, 0.2f, 0.0f), 3.0f) << "no time, no move";
    float limited = math::smoothDamp(0.0f, 100.0f, speed, 0.2f, 0.1f, 5.0f);
    EXPECT_LE(limited, 0.5f + 1e-4f) << "at most 5 units a second";
}
