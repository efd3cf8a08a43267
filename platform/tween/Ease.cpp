/*
 * Maps progress to an eased fraction and turns curve names into enum values. A family is mostly
 * written once as an in curve, from which the out form is made by turning it around and the in-out
 * form by joining two half-size copies. Bounce starts from its out form instead, and in-out back
 * has its own formula. easeFromName() computes enum values by arithmetic, so its name table and
 * the enum must keep the same order.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace tween {
namespace {
constexpr float kPi = 3.14159265358979f;
// Sets how far the back curves overshoot: the in form stays below 0 until x reaches k / (k + 1),
// about 0.63, and dips to about -0.1.
constexpr float kBack = 1.70158f;

// Four parabolas that meet at 1, each shifted to be centred on its own low point. For t = 0.5 the
// second applies: t becomes about -0.045 and the result is about 0.766.
float outBounce(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) { t -= 1.5f / 2.75f; return 7.5625f * t * t + 0.75f; }
    if (t < 2.5f / 2.75f) { t -= 2.25f / 2.75f; return 7.5625f * t * t + 0.9375f; }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// The in-out form from an in curve: first half in, second half mirrored.
template <class F>
float inOut(F in, float t) {
    // For quad, 0.25 gives 0.5 * 0.5 * 0.5 = 0.125 and 0.75 gives 1 - 0.125 = 0.875. The halves
    // meet at 0.5 because an in curve ends at 1.
    return t < 0.5f ? in(t * 2) * 0.5f : 1 - in((1 - t) * 2) * 0.5f;
}
} // namespace

float evaluate(Ease e, float t) {
    // Pins both ends exactly. Without this expo would start at 2^-10 instead of 0, and circ would
    // take the root of a negative number beyond 1.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    auto quad = [](float x) { return x * x; };
    auto cubic = [](float x) { return x * x * x; };
    auto quart = [](float x) { return x * x * x * x; };
    auto quint = [](float x) { return x * x * x * x * x; };
    auto sine = [](float x) { return 1 - std::cos(x * kPi / 2); };
    auto expo = [](float x) { return std::pow(2.0f, 10 * (x - 1)); };
    auto circ = [](float x) { return 1 - std::sqrt(1 - x * x); };
    auto back = [](float x) { return x * x * ((kBack + 1) * x - kBack); };
    auto elastic = [](float x) {
        const float p = 0.3f, s = p / 4;
        float y = x - 1;
        // The shift s is a quarter of the period, so at x = 1 the sine is -1 and the curve arrives
        // at 1.
        return -std::pow(2.0f, 10 * y) * std::sin((y - s) * 2 * kPi / p);
    };
    auto bounce = [](float x) { return 1 - outBounce(1 - x); };
    // Runs the in curve backwards from the end: quad at 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
    auto out = [t](auto in) { return 1 - in(1 - t); };

    switch (e) {
    case Ease::Linear: return t;
    case Ease::InQuad: return quad(t);
    case Ease::OutQuad: return out(quad);
    case Ease::InOutQuad: return inOut(quad, t);
    case Ease::InCubic: return cubic(t);
    case Ease::OutCubic: return out(cubic);
    case Ease::InOutCubic: return inOut(cubic, t);
    case Ease::InQuart: return quart(t);
    case Ease::OutQuart: return out(quart);
    case Ease::InOutQuart: return inOut(quart, t);
    case Ease::InQuint: return quint(t);
    case Ease::OutQuint: return out(quint);
    case Ease::InOutQuint: return inOut(quint, t);
    case Ease::InSine: return sine(t);
    case Ease::OutSine: return out(sine);
    case Ease::InOutSine: return inOut(sine, t);
    case Ease::InExpo: return expo(t);
    case Ease::OutExpo: return out(expo);
    case Ease::InOutExpo: return inOut(expo, t);
    case Ease::InCirc: return circ(t);
    case Ease::OutCirc: return out(circ);
    case Ease::InOutCirc: return inOut(circ, t);
    case Ease::InBack: return back(t);
    case Ease::OutBack: return out(back);
    case Ease::InOutBack: {
        // The in-out back curve uses a larger overshoot so each half keeps its shape.
        const float s = kBack * 1.525f;
        // Both branches give 0.5 at the middle, so the halves join without a jump.
        float x = t * 2;
        if (x < 1) return 0.5f * (x * x * ((s + 1) * x - s));
        x -= 2;
        return 0.5f * (x * x * ((s + 1) * x + s) + 2);
    }
    case Ease::InElastic: return elastic(t);
    case Ease::OutElastic: return out(elastic);
    case Ease::InOutElastic: return inOut(elastic, t);
    case Ease::InBounce: return bounce(t);
    case Ease::OutBounce: return outBounce(t);
    case Ease::InOutBounce: return inOut(bounce, t);
    }
    return t;
}

Ease easeFromName(std::string_view name, Ease fallback) {
    std::string s;
    // Dropping everything but letters turns "Quad.Out" and "quad_out" alike into "quadout".
    for (char c : name)
        if (std::isalpha(static_cast<unsigned char>(c))) s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (s == "linear") return Ease::Linear;
    // Must list the families in the order of the enum, because the index becomes part of the
    // value.
    static const char* kinds[] = {"quad", "cubic", "quart", "quint", "sine", "expo", "circ", "back", "elastic", "bounce"};
    for (int k = 0; k < 10; ++k) {
        std::string kind = kinds[k];
        int form = -1; // 0 in, 1 out, 2 in-out
        for (const auto& [prefix, f] : {std::pair{std::string("inout"), 2}, {"in", 0}, {"out", 1}}) {
            if (s == prefix + kind || s == kind + prefix) { form = f; break; }
        }
        // The 1 skips Linear and each family takes three values: "outcubic" has k = 1 and form =
        // 1, so 1 + 3 + 1 = 5, which is OutCubic.
        if (form >= 0) return static_cast<Ease>(1 + k * 3 + form);
    }
    return fallback;
}

} // namespace tween
