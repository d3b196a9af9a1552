/*
 * Turns a tween's progress into the share of its change reached, with one stateless formula per
 * curve, so instants can be asked for in any order. Progress of 0 or less, or NaN, gives 0.
 */
#include <cmath>

#include "platform/tween/Tween.h"

namespace pf {

namespace {

constexpr float kPi = 3.14159265358979323846f;

// Four parabolas that meet at 1, each shallower than the last: at t = 1/2.75 the first gives
// 7.5625 / 7.5625 = 1, and the later ones dip to 0.75, 0.9375 and 0.984375.
float outBounce(float t) {
    constexpr float n1 = 7.5625f, d1 = 2.75f;
    if (t < 1 / d1) return n1 * t * t;
    if (t < 2 / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

}  // namespace

float evaluateEase(Ease e, float t) {
    // Every curve meets 0 and 1 exactly, so tweens land on their targets.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    constexpr float c1 = 1.70158f, c3 = c1 + 1;
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - (-2 * t + 2) * (-2 * t + 2) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            float u = -2 * t + 2;
            return 1 - u * u * u / 2;
        }
        case Ease::OutBack: {
            // Overshoots the target to about 1.1 near t = 0.58, then settles back.
            float u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
        case Ease::InBack:
            return c3 * t * t * t - c1 * t * t;
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::OutBounce:
            return outBounce(t);
        case Ease::OutElastic: {
            // One swing takes 0.3 of the progress; the highest overshoot is about 1.35, near t =
            // 0.15.
            constexpr float c4 = 2 * kPi / 3;
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
        }
    }
    // A value with no case above runs as linear.
    return t;
}

}  // namespace pf
