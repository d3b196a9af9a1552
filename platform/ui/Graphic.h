#pragma once
#include "platform/material/Color.h"
#include "platform/object/Component.h"

namespace pf {

class RectTransform;

// Something drawn on a canvas inside its object's RectTransform. A raycast target takes the
// pointer (and so hides what lies under it from clicks).
class Graphic : public Component {
public:
    Color color = colors::white;
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
};

}  // namespace pf
