/*
 * Creates tweens that drive a kestle transform. For positions and scales, a getter and a setter
 * over one property go to the general factories, and aim() then sets the transform as the tween's
 * target. Rotations have a tween class of their own, because they blend quaternions or raw angles
 * depending on the mode. The target matters twice: the raw pointers in the closures rely on it,
 * and kill() looks tweens up by transform. color() works on the caller's accessors and sets no
 * target.
 */
#include "platform/tween/TransformTweens.h"

#include "platform/tween/Tweens.h"

namespace tween {

namespace {
kestle::Handle<kestle::Object> handleOf(kestle::Transform& t) { return kestle::Handle<kestle::Object>(&t); }

// Hands the tween back in its own pointer type, so a caller can go on with calls that only that
// kind of tween has.
template <class P>
P aim(P tw, kestle::Transform& t) {
    tw->setTarget(handleOf(t));
    return tw;
}

// Quaternion turn from the start rotation to a fixed end, along the shortest arc.
class RotationTweener : public Tween {
public:
    // The transform must not be null, since it is used without a check. A negative duration
    // becomes 0, which apply() treats as finished.
    RotationTweener(kestle::Transform* t, bool local, glm::vec3 euler, float d, RotateMode mode)
        : t_(t), local_(local), euler_(euler), duration_(d < 0 ? 0 : d), mode_(mode) {}
    float duration() const override { return duration_; }

protected:
    // The start is read here and not in the constructor, so a turn that begins late starts from
    // the rotation the transform has by then. Both forms are read: the quaternion for the shortest
    // arc, the angles for Beyond360.
    void onFirstStart() override {
        startQ_ = local_ ? t_->localRotation() : t_->rotation();
        endQ_ = kestle::rotation::fromEuler(euler_);
        startE_ = local_ ? t_->localEulerAngles() : t_->eulerAngles();
    }
    void apply(float local, bool, bool) override {
        float k = evaluate(ease_, duration_ > 0 ? local / duration_ : 1.0f);
        // Blending the raw angles keeps whole turns. From 0 to 720 degrees about one axis, k =
        // 0.25 sets 180, whereas as quaternions the start and end would be the same orientation
        // and nothing would turn.
        if (mode_ == RotateMode::Beyond360) {
            glm::vec3 e = startE_ + (euler_ - startE_) * k;
            if (local_) t_->setLocalEulerAngles(e);
            else t_->setEulerAngles(e);
            return;
        }
        // From 0 to 270 degrees about one axis this turns 90 degrees the other way. The end is
        // assigned directly, so it is exact, and a curve that overshoots 1 is held there in this
        // mode.
        glm::quat q = k >= 1 ? endQ_ : glm::slerp(startQ_, endQ_, k);
        if (local_) t_->setLocalRotation(q);
        else t_->setRotation(q);
    }

private:
    // Not owned; the target set in makeRotation() stands for its lifetime.
    kestle::Transform* t_;
    bool local_;
    glm::vec3 euler_, startE_{0};
    glm::quat startQ_{1, 0, 0, 0}, endQ_{1, 0, 0, 0};
    float duration_;
    RotateMode mode_;
};

// Returns the general tween pointer, so RotationTweener stays private to these functions. The
// target is in place before the tween is registered.
TweenPtr makeRotation(kestle::Transform& t, bool local, glm::vec3 euler, float d, RotateMode mode) {
    auto tw = std::make_shared<RotationTweener>(&t, local, euler, d, mode);
    tw->setTarget(handleOf(t));
    registerTween(tw);
    return tw;
}
} // namespace

// The closures hold the transform by pointer; the target check stops the tween before
// any call once the transform's object is destroyed.
Vec3Tween move(kestle::Transform& t, glm::vec3 to, float d) {
    auto* p = &t;
    // The parameter `to` hides the function of the same name, so the call has to be qualified.
    return aim(tween::to<glm::vec3>([p] { return p->position(); }, [p](const glm::vec3& v) { p->setPosition(v); }, to, d), t);
}

Vec3Tween localMove(kestle::Transform& t, glm::vec3 to, float d) {
    auto* p = &t;
    return aim(tween::to<glm::vec3>([p] { return p->localPosition(); }, [p](const glm::vec3& v) { p->setLocalPosition(v); },
                                    to, d),
               t);
}

// Adds an offset instead of setting a position, so other movement of the transform during the
// tween is kept and several of these can run at once.
FloatTween blendableMoveBy(kestle::Transform& t, glm::vec3 by, float d) {
    auto* p = &t;
    // The tween runs a share from 0 to 1; each step adds the share gained since the last.
    auto last = std::make_shared<float>(0.0f);
    // The getter and the setter must see the same value, so it lives in shared memory; a plain
    // float captured by value would give each closure its own copy.
    return aim(tween::to<float>([last] { return *last; },
                                [p, by, last](const float& k) {
                                    // With `by` 10 along x, going from share 0.2 to 0.5 adds 3.
                                    // When the share goes back down the difference is negative and
                                    // the offset is taken out again.
                                    p->setPosition(p->position() + by * (k - *last));
                                    *last = k;
                                },
                                1.0f, d)
                   ->setFrom(0.0f),
               t);
}

FloatTween moveY(kestle::Transform& t, float to, float d) {
    auto* p = &t;
    return aim(tween::to<float>([p] { return p->position().y; },
                                [p](const float& y) {
                                    // Reads the whole position afresh at each step and replaces
                                    // only y, so x and z stay free for another tween or for game
                                    // code.
                                    glm::vec3 v = p->position();
                                    v.y = y;
                                    p->setPosition(v);
                                },
                                to, d),
               t);
}

FloatTween localMoveY(kestle::Transform& t, float to, float d) {
    auto* p = &t;
    return aim(tween::to<float>([p] { return p->localPosition().y; },
                                [p](const float& y) {
                                    // The same approach as moveY(), but the height is measured in
                                    // the parent's space.
                                    glm::vec3 v = p->localPosition();
                                    v.y = y;
                                    p->setLocalPosition(v);
                                },
                                to, d),
               t);
}

Vec3Tween scale(kestle::Transform& t, glm::vec3 to, float d) {
    auto* p = &t;
    return aim(tween::to<glm::vec3>([p] { return p->localScale(); }, [p](const glm::vec3& v) { p->setLocalScale(v); }, to, d),
               t);
}

Vec3Tween scale(kestle::Transform& t, float uniform, float d) { return scale(t, glm::vec3(uniform), d); }

// The end angles are in world space here and relative to the parent in localRotate().
TweenPtr rotate(kestle::Transform& t, glm::vec3 euler, float d, RotateMode mode) { return makeRotation(t, false, euler, d, mode); }
TweenPtr localRotate(kestle::Transform& t, glm::vec3 euler, float d, RotateMode mode) {
    return makeRotation(t, true, euler, d, mode);
}

std::shared_ptr<PathTweener> path(kestle::Transform& t, std::vector<glm::vec3> points, float d, PathType type) {
    auto* p = &t;
    return aim(tween::path([p] { return p->position(); }, [p](const glm::vec3& v) { p->setPosition(v); }, std::move(points), d,
                           type),
               t);
}

std::shared_ptr<PathTweener> localPath(kestle::Transform& t, std::vector<glm::vec3> points, float d, PathType type) {
    auto* p = &t;
    return aim(tween::path([p] { return p->localPosition(); }, [p](const glm::vec3& v) { p->setLocalPosition(v); },
                           std::move(points), d, type),
               t);
}

// The hops add to the local y, so they rise along the parent's y axis, while jump() rises along
// the world's.
Vec3ShapePtr localJump(kestle::Transform& t, glm::vec3 end, float power, int jumps, float d) {
    auto* p = &t;
    return aim(tween::jump([p] { return p->localPosition(); }, [p](const glm::vec3& v) { p->setLocalPosition(v); }, end, power,
                           jumps, d),
               t);
}

Vec3ShapePtr jump(kestle::Transform& t, glm::vec3 end, float power, int jumps, float d) {
    auto* p = &t;
    return aim(tween::jump([p] { return p->position(); }, [p](const glm::vec3& v) { p->setPosition(v); }, end, power, jumps, d),
               t);
}

// The amount is added to the scale and not multiplied: from scale 1 an amount of 0.2 swings to
// just under 1.2 and back to the start.
Vec3ShapePtr punchScale(kestle::Transform& t, glm::vec3 amount, float d, int vibrato, float elasticity) {
    auto* p = &t;
    return aim(tween::punch([p] { return p->localScale(); }, [p](const glm::vec3& v) { p->setLocalScale(v); }, amount, d,
                            vibrato, elasticity),
               t);
}

// Works on the local position, so the object still follows a moving parent. Each step sets the
// start plus an offset, which overwrites any other change to the local position meanwhile.
Vec3ShapePtr punchPosition(kestle::Transform& t, glm::vec3 amount, float d, int vibrato, float elasticity) {
    auto* p = &t;
    return aim(tween::punch([p] { return p->localPosition(); }, [p](const glm::vec3& v) { p->setLocalPosition(v); }, amount,
                            d, vibrato, elasticity),
               t);
}

// Also moves the local position. The random jolts are drawn during this call, so the order of such
// calls affects what a seeded run produces.
Vec3ShapePtr shakePosition(kestle::Transform& t, float d, glm::vec3 strength, int vibrato, float randomness, bool fadeOut) {
    auto* p = &t;
    return aim(tween::shake([p] { return p->localPosition(); }, [p](const glm::vec3& v) { p->setLocalPosition(v); }, d,
                            strength, vibrato, randomness, fadeOut),
               t);
}

// Colours are blended as four floats, so alpha changes along with the rest. An empty getter starts
// from white, and an empty setter leaves the tween running without effect. As no target is set,
// whatever the accessors refer to must outlive the tween, unless the caller sets a target.
std::shared_ptr<Tweener<glm::vec4>> color(std::function<kestle::Color()> get, std::function<void(const kestle::Color&)> set,
                                          kestle::Color end, float d) {
    return tween::to<glm::vec4>([get = std::move(get)] { return get ? get().toVec4() : glm::vec4(1); },
                                [set = std::move(set)](const glm::vec4& v) {
                                    if (set) set(kestle::Color(v.r, v.g, v.b, v.a));
                                },
                                end.toVec4(), d);
}

// Works through the target given by aim() and makeRotation(), so a tween from color() is not
// reached unless its caller has aimed it at this transform.
int kill(kestle::Transform& t, bool complete) { return killTarget(&t, complete); }

} // namespace tween
