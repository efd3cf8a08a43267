// A trail behind a moving object: the world positions it passed through in the last
// `time` seconds, for a back end to draw as a ribbon. A point is recorded after each
// frame's updates once the object has moved `minVertexDistance` from the last one, and
// dropped when it is older than `time`. clear() forgets them all (a pooled trail that
// is moved to a new place must not draw a streak from the old one).
#pragma once
#include "platform/kestle/Renderer.h"

#include <glm/glm.hpp>

#include <deque>

namespace kestle {

class TrailRenderer : public Renderer {
public:
    float time = 5.0f;
    float minVertexDistance = 0.1f;
    float startWidth = 1.0f;
    float endWidth = 0.0f;
    bool emitting = true;

    struct Point {
        glm::vec3 position{0.0f};
        float time = 0; // game time it was recorded at
    };
    const std::deque<Point>& points() const { return points_; }
    int positionCount() const { return static_cast<int>(points_.size()); }
    void clear() { points_.clear(); }

    void onAfterFrame() override;
    void onDisabled() override { points_.clear(); }

private:
    std::deque<Point> points_;
};

} // namespace kestle
