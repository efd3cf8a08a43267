// Shaped tweens of a 3D value through a getter and a setter: punch (a hit that swings
// back to the start), shake (random jolts that fade), jump (hops along a straight line)
// and Catmull-Rom paths sampled into a fixed number of points. Each captures its start
// value when it starts, like every tween.
#pragma once
#include "platform/tween/Tween.h"

#include <functional>
#include <vector>

namespace tween {

// A 3D value computed from the start value and the eased progress (0..1).
class Vec3Shape : public Tween {
public:
    using Getter = std::function<glm::vec3()>;
    using Setter = std::function<void(const glm::vec3&)>;
    using Shape = std::function<glm::vec3(const glm::vec3& start, float progress)>;
    Vec3Shape(Getter g, Setter s, Shape shape, float duration)
        : get_(std::move(g)), set_(std::move(s)), shape_(std::move(shape)), duration_(duration < 0 ? 0 : duration) {}
    float duration() const override { return duration_; }
    const glm::vec3& startValue() const { return start_; }

protected:
    void onFirstStart() override { start_ = get_ ? get_() : glm::vec3(0); }
    void apply(float local, bool, bool) override;

private:
    Getter get_;
    Setter set_;
    Shape shape_;
    float duration_;
    glm::vec3 start_{0};
};

using Vec3ShapePtr = std::shared_ptr<Vec3Shape>;

// Swings `punch` away from the start and back, `vibrato` times, each swing smaller;
// `elasticity` (0..1) is how far the back-swings go past the start. Ends at the start.
Vec3ShapePtr punch(Vec3Shape::Getter g, Vec3Shape::Setter s, glm::vec3 punch, float duration, int vibrato = 10,
                   float elasticity = 1);
// Random offsets up to `strength` per axis, `vibrato` jolts per second, each within
// `randomness` degrees of the opposite of the last; fading to nothing with fadeOut.
// Draws from kestle::Random, so a seeded run repeats. Ends at the start.
Vec3ShapePtr shake(Vec3Shape::Getter g, Vec3Shape::Setter s, float duration, glm::vec3 strength, int vibrato = 10,
                   float randomness = 90, bool fadeOut = true);
// From the start to `end` in a straight line, rising `power` above the line `jumps`
// times (a parabola per hop, along y).
Vec3ShapePtr jump(Vec3Shape::Getter g, Vec3Shape::Setter s, glm::vec3 end, float power, int jumps, float duration);

// A Catmull-Rom path from the start value through `points`, at constant speed.
std::shared_ptr<PathTweener> curvedPath(PathTweener::Getter g, PathTweener::Setter s, std::vector<glm::vec3> points,
                                        float duration);

} // namespace tween
