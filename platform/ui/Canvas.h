#pragma once
#include <glm/glm.hpp>

#include "platform/object/Component.h"

namespace pf {

// A screen-space interface root. It lays itself over the window's safe part (all of it on a
// desktop; on a phone, what the notch, rounded corners and home bar leave: Screen's safe
// insets): its object's transform is set so that canvas units map onto screen pixels (origin
// top-left, y down), and its own rectangle is that part measured in canvas units.
//
// Scaling ("scale with screen size"): with reference size R (portrait 1080x1920) and a safe
// part of W x H pixels, scale = 2^lerp(log2(W/Rx), log2(H/Ry), matchWidthOrHeight). At 0.5 a window
// twice as wide or half as tall is met halfway, so a layout authored for the reference size
// keeps its anchored positions (in canvas units) on any window.
//
// Drawing and pointer order: canvases sort by sortingOrder (higher on top; equal orders keep
// hierarchy order); inside a canvas later siblings and children draw over earlier ones. A
// Canvas nested under another belongs to the outer one unless overrideSorting is set.
class Canvas : public Component {
public:
    glm::vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;
    bool overrideSorting = false;

    float scaleFactor() const;
    // The window's safe part in canvas units.
    glm::vec2 size() const;
    bool isRoot() const;
    // Places a root canvas's transform for the current window (every rect query does this).
    void fitToScreen();

    void awake() override;
    void onDestroy() override;
};

}  // namespace pf
