#pragma once
#include <string>

#include "platform/material/Material.h"
#include "platform/ui/Graphic.h"

namespace pf {

// A picture on a canvas. `sprite` names a picture the renderer draws in code (empty: a plain
// rectangle in `color`). With type Filled only the part given by fillAmount shows.
class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::string sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right,
    // 2 top, 3 left (where the sweep starts).
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float f);  // clamped to 0..1

    // Resizes the rectangle to the picture's size (from the UiSystem's picture sizes). Returns
    // false and changes nothing when the picture's size is unknown.
    bool setNativeSize();

    // Material for shaders with properties ("_FillAmount"); null draws the plain UI look.
    MaterialPtr sharedMaterial() const { return slot_.sharedMaterial; }
    void setSharedMaterial(MaterialPtr m) { slot_.setShared(std::move(m)); }
    Material& material() { return slot_.instance(); }
    const Material* drawnMaterial() const { return slot_.drawn(); }

private:
    float fillAmount_ = 1.0f;
    MaterialSlot slot_;
};

}  // namespace pf
