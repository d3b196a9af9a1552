/*
 * Turns a press of the button into repeated fill steps. update compares the press with the last
 * frame's and calls OnPointerDown or OnPointerUp; Step then schedules itself until pointerDown is
 * cleared. Delayed calls cannot be taken back here, so each carries the number of its press and
 * does nothing once routine_ has moved on.
 */
#include "meta/ButtonHold.h"

#include "meta/Island_Manager.h"
#include "platform/camera/Camera.h"
#include "platform/object/Object.h"
#include "platform/object/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace game {

pf::Ref<ButtonHold> ButtonHold::Instance;

void ButtonHold::awake() {
    Instance = this;
}

void ButtonHold::onDestroy() {
    if (Instance.get() == this) Instance.reset();
}

void ButtonHold::OnPointerDown() {
    pointerDown = true;
    if (holdStarted) return;
    holdStarted = true;
    // Press, release and press again within holdDelay leaves two calls waiting; only the one with
    // the newest number may start stepping.
    const uint64_t routine = ++routine_;
    invoke(holdDelay, [this, routine] {
        if (routine != routine_ || !pointerDown) return;
        Step(routine);
    });
}

void ButtonHold::Step(uint64_t routine) {
    if (routine != routine_) return;
    if (!pointerDown) {
        holdStarted = false;
        return;
    }
    if (auto manager = Island_Manager::Instance) manager->Increase_Filler();
    invoke(holdInterval, [this, routine] { Step(routine); });
}

void ButtonHold::OnPointerUp() {
    pointerDown = false;
    holdStarted = false;
}

// pressedLastFrame_ stays set, so a press still held after this starts no new hold until it is
// released and made again.
void ButtonHold::Stop() {
    pointerDown = false;
    holdStarted = false;
}

// The button takes the press as any button does; the hold follows that press from here.
void ButtonHold::update() {
    auto* button = getComponent<pf::Button>();
    const bool pressed = button && world().service<pf::UiSystem>().pressedButton() == button;
    if (pressed && !pressedLastFrame_) OnPointerDown();
    if (!pressed && pressedLastFrame_) OnPointerUp();
    pressedLastFrame_ = pressed;
}

// A hidden button can see no release: the hold ends with it.
void ButtonHold::onDisable() {
    Stop();
    pressedLastFrame_ = false;
    // Makes the calls still waiting out of date, so none goes on if the button is shown and
    // pressed again.
    ++routine_;
}

glm::vec3 ButtonHold::Throw_Origin() const {
    auto* rect = gameObject().getComponent<pf::RectTransform>();
    pf::Camera* camera = pf::Camera::main(world());
    if (!rect || !camera) return transform().position();
    auto [lo, hi] = rect->screenBounds();
    // The midpoint of the two screen corners: (100, 40) and (300, 80) give (200, 60).
    const glm::vec2 centre = (lo + hi) * 0.5f;
    return camera->screenToWorldPoint({centre.x, centre.y, Throw_Depth});
}

}  // namespace game
