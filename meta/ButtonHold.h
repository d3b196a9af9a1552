#pragma once
#include <cstdint>
#include <glm/glm.hpp>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace game {

// The build button's hold: after holdDelay seconds held, one fill step every holdInterval
// until the button is let go or the island stops the hold. Counts game time.
class ButtonHold : public pf::Component {
public:
    static pf::Ref<ButtonHold> Instance;

    float holdDelay = 1.0f;
    float holdInterval = 0.1f;
    bool pointerDown = false;
    bool holdStarted = false;

    void OnPointerDown();
    void OnPointerUp();
    void Stop();

    // Where the thrown cubes start: the world point behind the button's centre on screen, or
    // the object's own position when it is not on a canvas.
    glm::vec3 Throw_Origin() const;
    // How far in front of the camera that point lies.
    float Throw_Depth = 6.0f;

    void awake() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void Step(uint64_t routine);

    // Each press runs its own hold sequence; an older one still waiting ends when it wakes.
    uint64_t routine_ = 0;
    bool pressedLastFrame_ = false;
};

}  // namespace game
