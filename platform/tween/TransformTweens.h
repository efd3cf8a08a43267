// Tweens of engine transforms: world and local positions, scales, rotations, paths,
// jumps, punches and shakes. The transform is the tween's target: kill(transform)
// finds its tweens, and destroying its object stops them without another write.
//
//   tween::localMove(t, {0, -5, 0}, 0.5f)->setEase(tween::Ease::InQuad);
//   tween::kill(t);
#pragma once
#include "platform/kestle/Color.h"
#include "platform/kestle/Transform.h"
#include "platform/tween/Effects.h"
#include "platform/tween/Tween.h"

#include <functional>
#include <vector>

namespace tween {

using Vec3Tween = std::shared_ptr<Tweener<glm::vec3>>;
using FloatTween = std::shared_ptr<Tweener<float>>;

// Fast: the shortest turn to the target rotation. Beyond360: the Euler angles run from
// their current values to the given ones, so 720 turns twice.
enum class RotateMode { Fast, Beyond360 };

Vec3Tween move(kestle::Transform& t, glm::vec3 to, float duration);
Vec3Tween localMove(kestle::Transform& t, glm::vec3 to, float duration);
FloatTween moveY(kestle::Transform& t, float to, float duration);
// Moves the world position by `by` over the duration, adding each frame's share to
// wherever the transform is then, so several such moves (and direct writes) add up.
FloatTween blendableMoveBy(kestle::Transform& t, glm::vec3 by, float duration);
FloatTween localMoveY(kestle::Transform& t, float to, float duration);
Vec3Tween scale(kestle::Transform& t, glm::vec3 to, float duration);
Vec3Tween scale(kestle::Transform& t, float uniform, float duration);
// Euler degrees.
TweenPtr rotate(kestle::Transform& t, glm::vec3 euler, float duration, RotateMode mode = RotateMode::Fast);
TweenPtr localRotate(kestle::Transform& t, glm::vec3 euler, float duration, RotateMode mode = RotateMode::Fast);
std::shared_ptr<PathTweener> path(kestle::Transform& t, std::vector<glm::vec3> points, float duration,
                                  PathType type = PathType::Linear);
std::shared_ptr<PathTweener> localPath(kestle::Transform& t, std::vector<glm::vec3> points, float duration,
                                       PathType type = PathType::Linear);
Vec3ShapePtr localJump(kestle::Transform& t, glm::vec3 end, float power, int jumps, float duration);
Vec3ShapePtr jump(kestle::Transform& t, glm::vec3 end, float power, int jumps, float duration);
Vec3ShapePtr punchScale(kestle::Transform& t, glm::vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
Vec3ShapePtr punchPosition(kestle::Transform& t, glm::vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
Vec3ShapePtr shakePosition(kestle::Transform& t, float duration, glm::vec3 strength, int vibrato = 10,
                           float randomness = 90, bool fadeOut = true);

// A colour through a getter and a setter (materials, texts, lights).
std::shared_ptr<Tweener<glm::vec4>> color(std::function<kestle::Color()> get, std::function<void(const kestle::Color&)> set,
                                          kestle::Color to, float duration);

// Kills the tweens whose target is this transform.
int kill(kestle::Transform& t, bool complete = false);

} // namespace tween
