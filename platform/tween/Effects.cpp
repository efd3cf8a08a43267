/*
 * Builds punch, shake and jump as closures that turn a start value and a progress into a 3D value.
 * make() wraps a closure in a Vec3Shape and registers it; once playing, apply() feeds eased
 * progress to the closure and hands the result to the setter. The closures keep their own copies
 * of the parameters and depend only on start and progress, so any moment can be computed without
 * the steps before it.
 */
#include "platform/tween/Effects.h"

#include "platform/kestle/Random.h"
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <cmath>

namespace tween {

namespace {
constexpr float kEffectsPi = 3.14159265358979f;

Vec3ShapePtr make(Vec3Shape::Getter g, Vec3Shape::Setter s, Vec3Shape::Shape shape, float d) {
    auto t = std::make_shared<Vec3Shape>(std::move(g), std::move(s), std::move(shape), d);
    // Shapes carry their own curve: the progress goes in straight.
    t->setEase(Ease::Linear);
    registerTween(t);
    return t;
}
} // namespace

void Vec3Shape::apply(float local, bool, bool) {
    // A tween without duration counts as finished, which also avoids dividing by zero.
    float p = duration_ > 0 ? local / duration_ : 1.0f;
    if (set_) set_(shape_(start_, evaluate(ease_, p)));
}

Vec3ShapePtr punch(Vec3Shape::Getter g, Vec3Shape::Setter s, glm::vec3 amount, float d, int vibrato, float elasticity) {
    vibrato = std::max(1, vibrato);
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    return make(std::move(g), std::move(s),
                [amount, vibrato, elasticity](const glm::vec3& start, float p) {
                    // Also covers a curve set later that overshoots 1, where 1 - p would turn
                    // negative and swing the value again.
                    if (p >= 1) return start;
                    // Half-waves: the first goes out along `amount`, back-swings are
                    // scaled by the elasticity; the whole thing decays linearly.
                    float phase = p * vibrato * kEffectsPi;
                    // With vibrato 10 and elasticity 0.5, p = 0.05 is the first peak at 0.95 of
                    // `amount`, and p = 0.15 the first back-swing at -0.5 * 0.85 = -0.425.
                    float wave = std::sin(phase);
                    if (wave < 0) wave *= elasticity;
                    return start + amount * (wave * (1 - p));
                },
                d);
}

Vec3ShapePtr shake(Vec3Shape::Getter g, Vec3Shape::Setter s, float d, glm::vec3 strength, int vibrato, float randomness,
                   bool fadeOut) {
    // The jolts are drawn once, when the tween is made, so replaying a pass repeats them.
    int count = std::max(1, static_cast<int>(std::round(d * std::max(1, vibrato))));
    std::vector<glm::vec3> way{glm::vec3(0)}; // offsets: rest, the jolts, rest again
    float angle = kestle::Random::range(0.0f, 360.0f);
    for (int i = 0; i < count; ++i) {
        // With five jolts the factors are 1, 0.8, 0.6, 0.4 and 0.2.
        float k = fadeOut ? 1.0f - static_cast<float>(i) / count : 1.0f;
        float rad = angle * kEffectsPi / 180;
        float elev = kestle::Random::range(-randomness, randomness) * kEffectsPi / 180;
        // The angles form a direction of length 1, so no axis can exceed its strength times k.
        way.push_back(glm::vec3(std::cos(rad) * std::cos(elev), std::sin(rad) * std::cos(elev), std::sin(elev)) *
                      strength * k);
        // Half a turn plus a random deviation sends the next jolt roughly across the start from
        // this one.
        angle += 180 + kestle::Random::range(-randomness, randomness);
    }
    way.push_back(glm::vec3(0));
    return make(std::move(g), std::move(s),
                [way](const glm::vec3& start, float p) {
                    // Progress becomes a place along the points: with five jolts there are seven
                    // points, so p = 0.25 gives f = 1.5, halfway between points 1 and 2.
                    float f = p * (way.size() - 1);
                    // Stops at the second to last point so that i + 1 stays valid; at p = 1 the
                    // blend factor is then 1 and lands on the final rest.
                    std::size_t i = std::min(static_cast<std::size_t>(std::max(0.0f, f)), way.size() - 2);
                    float k = std::min(1.0f, f - i);
                    return start + way[i] + (way[i + 1] - way[i]) * k;
                },
                d);
}

Vec3ShapePtr jump(Vec3Shape::Getter g, Vec3Shape::Setter s, glm::vec3 end, float power, int jumps, float d) {
    jumps = std::max(1, jumps);
    return make(std::move(g), std::move(s),
                [end, power, jumps](const glm::vec3& start, float p) {
                    glm::vec3 v = start + (end - start) * p;
                    if (p >= 1) return end;
                    // The fraction of the current hop. 4 * hop * (1 - hop) peaks at 1 in its
                    // middle, so with two jumps p = 0.25 is raised by the full `power`.
                    float hop = p * jumps - std::floor(p * jumps);
                    v.y += power * 4 * hop * (1 - hop);
                    return v;
                },
                d);
}

std::shared_ptr<PathTweener> curvedPath(PathTweener::Getter g, PathTweener::Setter s, std::vector<glm::vec3> points,
                                        float duration) {
    return path(std::move(g), std::move(s), std::move(points), duration, PathType::CatmullRom);
}

} // namespace tween
