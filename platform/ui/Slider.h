#pragma once
#include <functional>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace pf {

class RectTransform;

// A value bar. The renderer draws `fillRect`, whose right anchor follows the value.
class Slider : public Component {
public:
    float minValue = 0;
    float maxValue = 1;
    Ref<RectTransform> fillRect;
    std::function<void(float)> onValueChanged;

    float value() const { return value_; }
    void setValue(float v);  // clamped to min..max; notifies only when it changes
    float normalizedValue() const;

    void awake() override;

private:
    void applyFill();
    float value_ = 0;
};

}  // namespace pf
