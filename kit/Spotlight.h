#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Ref.h"

namespace game::kit {

// A whole-screen dimming with a bright round hole over one thing, a ring on the hole's edge and
// an arrow beside it pointing at it: a tutorial's way of showing what it talks about. The
// dimming takes every press except those in the hole's square, which reach what lies beneath.
// Without a target the whole layer dims and nothing is marked.
//
//   auto& spot = kit::Spotlight_Layer(canvas, "Panel_Tutorial");
//   spot.Target = [] { return kit::Spot{{540, 900}, 160}; };   // screen pixels
struct Spot {
    glm::vec2 centre;
    float radius;
};

class Spotlight : public pf::Component {
public:
    std::function<std::optional<Spot>()> Target;
    // Whether presses in the hole are held too (something shown, not to be pressed yet).
    bool Hole_Takes_Presses = false;
    pf::Ref<pf::Object> Hole, Ring, Arrow;
    std::array<pf::Ref<pf::Object>, 4> Sides;  // above, below, left and right of the hole
    // The hole's radius (in the picture) against the picture's half width.
    static constexpr float Hole_Share = 40.0f / 64.0f;
    // The ring's radius (in the "mark_ring" picture) against the picture's half width.
    static constexpr float Ring_Share = 50.0f / 64.0f;

    // The hole placed last, in screen pixels; empty while the whole layer dims.
    std::optional<Spot> Shown() const { return shown_; }

    void lateUpdate() override;

private:
    std::optional<Spot> shown_;
};

// A stretched child of `parent` carrying a Spotlight and its pieces; build what shows over the
// dimming (cards, buttons) under it afterwards.
Spotlight& Spotlight_Layer(pf::Object& parent, const std::string& name);

// The smallest circle round an interface object's rectangle on the screen, a little larger.
std::optional<Spot> Spot_Around(pf::Object* o, float margin = 1.15f);

}  // namespace game::kit
