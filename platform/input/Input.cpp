/*
 * Turns queued raw events into the state one frame sees. The feeding methods only append to the
 * queue; applyFrame, run by the world's Input phase, drains it and updates the pointer, key and
 * delta fields that the getters and axis read. Until that phase runs, a pushed event has no
 * visible effect.
 */
#include "platform/input/Input.h"

namespace pf {

// The hook captures this, so the object must stay at the same address while the world can run it.
Input::Input(World& world) {
    world.addPhaseHook(Phase::Input, [this] { applyFrame(); });
}

void Input::press(float x, float y, PointerKind kind) {
    InputEvent e;
    e.type = InputEvent::Type::PointerDown;
    e.position = {x, y};
    e.kind = kind;
    push(e);
}

void Input::move(float x, float y) {
    InputEvent e;
    e.type = InputEvent::Type::PointerMove;
    e.position = {x, y};
    push(e);
}

void Input::release() {
    InputEvent e;
    e.type = InputEvent::Type::PointerUp;
    push(e);
}

void Input::tapKey(Key k) {
    holdKey(k, true);
    holdKey(k, false);
}

void Input::holdKey(Key k, bool down) {
    InputEvent e;
    e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    e.key = k;
    push(e);
}

void Input::applyFrame() {
    downThisFrame_ = upThisFrame_ = false;
    keysDown_.clear();
    lastPosition_ = position_;
    bool transition = false;
    while (!queue_.empty()) {
        const InputEvent& e = queue_.front();
        using T = InputEvent::Type;
        if (e.type == T::PointerDown || e.type == T::PointerUp) {
            bool changes = (e.type == T::PointerDown) != held_;
            // The loop stops without popping, so this event and everything queued behind it, keys
            // and moves included, keep their order for the next frame. Press, release, press thus
            // takes three frames.
            if (changes && transition) break;  // the second transition waits for the next frame
            if (changes) {
                transition = true;
                held_ = e.type == T::PointerDown;
                (held_ ? downThisFrame_ : upThisFrame_) = true;
            }
            if (e.type == T::PointerDown) {
                kind_ = e.kind;
                position_ = e.position;
                lastPosition_ = e.position;  // a fresh touch has not moved yet
            }
        } else if (e.type == T::PointerMove) {
            position_ = e.position;
        } else if (e.type == T::KeyDown) {
            // Only a key not yet held counts as newly down, so repeated KeyDown events do not
            // retrigger it.
            if (!keysHeld_.count(e.key)) keysDown_.insert(e.key);
            keysHeld_.insert(e.key);
        } else {
            keysHeld_.erase(e.key);
        }
        queue_.pop_front();
    }
    // The release frame still reports its last movement; while the pointer is up, moves change the
    // position but give no delta.
    delta_ = held_ || upThisFrame_ ? position_ - lastPosition_ : glm::vec2(0);
}

float Input::axis(const std::string& name) const {
    if (name == "Horizontal") {
        // keysDown_ is checked too because a key tapped within one frame has already left
        // keysHeld_. Opposite directions cancel to 0.
        float right =
            keyHeld(Key::Right) || keyHeld(Key::D) || keysDown_.count(Key::Right) || keysDown_.count(Key::D)
                ? 1.f
                : 0.f;
        float left =
            keyHeld(Key::Left) || keyHeld(Key::A) || keysDown_.count(Key::Left) || keysDown_.count(Key::A)
                ? 1.f
                : 0.f;
        return right - left;
    }
    if (name == "Mouse X") return delta_.x * mouseXScale;
    return 0;
}

}  // namespace pf
