// Easing curves: linear and the in / out / in-out forms of quad, cubic, quart, quint,
// sine, expo, circ, back, elastic and bounce. evaluate() maps progress 0..1 to the
// eased fraction (back and elastic leave 0..1 on purpose).
#pragma once
#include <string_view>

namespace tween {

enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// The curve a tween gets when none is set.
constexpr Ease kDefaultEase = Ease::OutQuad;

float evaluate(Ease ease, float t);

// Parses "OutQuad", "quadOut", "Quad.Out" or "quad_out" (any case); "Linear".
// Unknown names give `fallback`.
Ease easeFromName(std::string_view name, Ease fallback = kDefaultEase);

} // namespace tween
