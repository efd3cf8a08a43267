// UI tweens: move, scale, fade and rotate a node, or drive a plain value, on the tween
// engine with the node as target, so a disposed node stops its tweens and kill(node)
// finds them. UI tweens run on unscaled time: panels keep animating while the game's
// time scale is changed.
//
//   wexa::Tween::scale(*content, {1, 1}, 0.4f)->setFrom({0, 0});
//   wexa::Tween::fade(*content, 1, 0.35f)->setEase(tween::Ease::OutQuad)->setDelay(0.05f);
#pragma once
#include "platform/tween/Tween.h"

#include <functional>
#include <memory>

#include <glm/vec2.hpp>

namespace wexa {

class Node;

class Tween {
public:
    using Vec2Tween = std::shared_ptr<tween::Tweener<glm::vec2>>;
    using FloatTween = std::shared_ptr<tween::Tweener<float>>;

    static Vec2Tween move(Node& node, glm::vec2 to, float duration);
    static FloatTween moveX(Node& node, float to, float duration);
    static FloatTween moveY(Node& node, float to, float duration);
    static Vec2Tween scale(Node& node, glm::vec2 to, float duration);
    static FloatTween fade(Node& node, float alpha, float duration);
    static FloatTween rotate(Node& node, float degrees, float duration);
    // A plain value; with a target node the tween stops with it.
    static FloatTween to(float from, float to, float duration, std::function<void(float)> onValue, Node* target = nullptr);
    // A wait of `seconds` that ends in its onComplete.
    static FloatTween delayedCall(float seconds, std::function<void()> fn, Node* target = nullptr);

    static int kill(Node& node, bool complete = false);
    static bool isTweening(Node& node);
};

} // namespace wexa
