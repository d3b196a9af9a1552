#pragma once
#include <array>
#include <glm/glm.hpp>
#include <optional>

#include "platform/object/Component.h"

namespace pf {

class Canvas;

// A rectangle laid out inside its parent's rectangle. All 2D values use the screen's
// orientation: x right, y DOWN, so anchor (0,0) is the parent's top-left corner and (1,1) its
// bottom-right; a positive anchoredPosition.y moves down. Units are canvas units (pixels of
// the 1080x1920 reference layout, see Canvas).
//
//  size              = (anchorMax - anchorMin) * parentSize + sizeDelta
//  anchoredPosition  = where the pivot sits, from the point lerp(anchorMin, anchorMax, pivot) of
//                      the parent's rectangle
//
// The rectangle lives on the object's Transform: localPosition.xy is the pivot relative to the
// parent's pivot, and localScale/rotation apply around the pivot. So tweens that move, scale or
// turn an interface object act on what is drawn and hit, and a resized window keeps
// anchoredPosition (the transform is re-placed from it). The parent rectangle is the nearest
// ancestor with a RectTransform or a Canvas.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 sizeDelta{100, 100};

    glm::vec2 anchoredPosition();
    void setAnchoredPosition(glm::vec2 p);
    // Convenience for scene building: anchors, pivot, size and position at once.
    void set(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 sizeDelta,
             glm::vec2 anchoredPosition);
    // Stretches over the whole parent (anchors 0..1, no size delta, centred).
    void stretch();

    // Width and height in this object's own units.
    glm::vec2 size();
    // The rectangle in its own local units: min = -pivot * size, max = (1 - pivot) * size.
    glm::vec2 localMin();
    glm::vec2 localMax();
    // Corners on screen in pixels: top-left, top-right, bottom-right, bottom-left.
    std::array<glm::vec2, 4> screenCorners();
    // Axis-aligned bounds of the corners, pixels: (min, max).
    std::pair<glm::vec2, glm::vec2> screenBounds();
    bool containsScreenPoint(glm::vec2 screen);
    // The point in this rectangle's local units (from its pivot, y down) that lies under a
    // screen point; empty when the rectangle is collapsed (scale 0).
    std::optional<glm::vec2> screenPointToLocalPoint(glm::vec2 screen);

    Canvas* canvas() const;
    // Brings this rectangle (and its parents) up to date with the window and its parent.
    void layout();

private:
    bool placed_ = false;
    glm::vec2 anchored_{0};
    glm::vec2 lastAnchorRef_{0};
    const Object* lastParent_ = nullptr;
};

// Screen point -> local point of a rectangle, RectTransformUtility style. Returns false (and
// leaves `out` alone) when the rectangle cannot take the point.
bool screenPointToLocalPointInRectangle(RectTransform& rect, glm::vec2 screen, glm::vec2& out);

}  // namespace pf
