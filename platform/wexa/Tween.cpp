/*
 * Builds each node tween from a getter and a setter over one property, and sends them all through
 * make(), which sets the node as target and turns on unscaled time. That target is the key by
 * which kill() and isTweening() find the tweens later. Plain values and waits go through to(),
 * where the target is optional.
 */
#include "platform/wexa/Tween.h"

#include "platform/tween/Tweens.h"
#include "platform/wexa/Node.h"

namespace wexa {

namespace {
template <class T>
std::shared_ptr<tween::Tweener<T>> make(Node& node, std::function<T()> get, std::function<void(const T&)> set, T end,
                                        float duration) {
    auto t = tween::to<T>(std::move(get), std::move(set), end, duration);
    t->setTarget(kestle::Handle<kestle::Object>(node.self()))->setIgnoreTimeScale(true);
    return t;
}
} // namespace

// The setters hold the node through a raw pointer: the tween's target check stops the
// tween before any write once the node is disposed.
Tween::Vec2Tween Tween::move(Node& n, glm::vec2 to, float d) {
    Node* p = &n;
    return make<glm::vec2>(n, [p] { return p->xy(); }, [p](const glm::vec2& v) { p->setXY(v.x, v.y); }, to, d);
}

// Reads and writes x alone, so it can run beside moveY() with another duration or ease; move()
// writes both axes on each step and would compete with it.
Tween::FloatTween Tween::moveX(Node& n, float to, float d) {
    Node* p = &n;
    return make<float>(n, [p] { return p->x(); }, [p](const float& v) { p->setX(v); }, to, d);
}

Tween::FloatTween Tween::moveY(Node& n, float to, float d) {
    Node* p = &n;
    return make<float>(n, [p] { return p->y(); }, [p](const float& v) { p->setY(v); }, to, d);
}

Tween::Vec2Tween Tween::scale(Node& n, glm::vec2 to, float d) {
    Node* p = &n;
    return make<glm::vec2>(n, [p] { return glm::vec2(p->scaleX(), p->scaleY()); },
                           [p](const glm::vec2& v) { p->setScale(v.x, v.y); }, to, d);
}

Tween::FloatTween Tween::fade(Node& n, float alpha, float d) {
    Node* p = &n;
    return make<float>(n, [p] { return p->alpha(); }, [p](const float& v) { p->setAlpha(v); }, alpha, d);
}

// The angle is tweened as a plain number with no search for the shorter way: from 350 to 10 it
// turns back through 340 degrees.
Tween::FloatTween Tween::rotate(Node& n, float deg, float d) {
    Node* p = &n;
    return make<float>(n, [p] { return p->rotation(); }, [p](const float& v) { p->setRotation(v); }, deg, d);
}

Tween::FloatTween Tween::to(float from, float to, float d, std::function<void(float)> onValue, Node* target) {
    auto t = tween::value(from, to, d, std::move(onValue));
    t->setIgnoreTimeScale(true);
    // Without a target no node's disposal ends the tween, so whatever onValue captures must stay
    // valid until it ends or is killed.
    if (target) t->setTarget(kestle::Handle<kestle::Object>(target->self()));
    return t;
}

Tween::FloatTween Tween::delayedCall(float seconds, std::function<void()> fn, Node* target) {
    auto t = to(0, 1, seconds, nullptr, target);
    t->onComplete(std::move(fn));
    return t;
}

// Matches by target, so it also reaches a Transition playing on this node, whose tween has its
// owner as target.
int Tween::kill(Node& n, bool complete) { return tween::killTarget(&n, complete); }

bool Tween::isTweening(Node& n) { return tween::isTweening(&n); }

} // namespace wexa
