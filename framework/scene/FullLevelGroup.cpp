/*
 * Instantiates the template under this object through place(), which both layouts call with local
 * positions at y = 0. Copies pile up over repeated calls, since neither layout removes earlier
 * ones.
 */
#include "framework/scene/FullLevelGroup.h"

#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Log.h"

#include <cmath>

KESTLE_COMPONENT(FullLevelGroup) {
    c.field("FullPrefab", &FullLevelGroup::FullPrefab);
    c.field("w", &FullLevelGroup::w);
    c.field("h", &FullLevelGroup::h);
    c.field("distX", &FullLevelGroup::distX);
    c.field("distY", &FullLevelGroup::distY);
    c.field("circleList", &FullLevelGroup::circleList);
}

void FullLevelGroup::place(const glm::vec3& local) {
    if (!FullPrefab) {
        kestle::Log::error("FullLevelGroup: no FullPrefab on " + gameObject().name());
        return;
    }
    auto* copy = FullPrefab->instantiate(&gameObject());
    if (!copy) return;
    // Counted only after a successful instantiate, so a failed copy leaves no gap in the numbers.
    ++count_;
    copy->setName(copy->name() + std::to_string(count_));
    copy->transform().setLocalPosition(local);
}

void FullLevelGroup::fullRect() {
    // With w = 4 and distX = 2, x runs -4, -2, 0, 2.
    for (int i = 0; i < w; ++i)
        for (int j = 0; j < h; ++j)
            place({distX * (i - w * 0.5f), 0.0f, distY * (j - h * 0.5f)});
}

void FullLevelGroup::fullCircle() {
    constexpr float kPi = 3.14159265358979f;
    for (const auto& ring : circleList) {
        const float r = ring.x;
        // Cut to a whole number; zero or less skips the loop and with it the division by n.
        const int n = static_cast<int>(ring.y);
        for (int k = 0; k < n; ++k) {
            // In radians: n = 4 gives 0, 90, 180 and 270 degrees, with the first copy on +z.
            const float a = 360.0f / n / 180.0f * kPi * k;
            place({r * std::sin(a), 0.0f, r * std::cos(a)});
        }
    }
}
