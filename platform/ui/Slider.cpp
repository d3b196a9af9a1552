/*
 * Turns a clamped value into a 0..1 share that moves the fill rectangle's right anchor.
 */
#include "platform/ui/Slider.h"

#include <algorithm>

#include "platform/ui/RectTransform.h"

namespace pf {

void Slider::setValue(float v) {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (v == value_) return;
    value_ = v;
    applyFill();
    if (onValueChanged) onValueChanged(value_);
}

float Slider::normalizedValue() const {
    float span = maxValue - minValue;
    return span == 0 ? 0.0f : (value_ - minValue) / span;
}

void Slider::awake() {
    applyFill();
}

void Slider::applyFill() {
    // With anchorMin.x 0.2 and a half-full bar the right anchor lands at 0.2 + 0.8 * 0.5 = 0.6.
    if (auto* f = fillRect.get()) f->anchorMax.x = f->anchorMin.x + (1 - f->anchorMin.x) * normalizedValue();
}

}  // namespace pf
