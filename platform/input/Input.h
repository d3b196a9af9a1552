#pragma once
#include <deque>
#include <functional>
#include <glm/glm.hpp>
#include <set>
#include <string>

#include "platform/object/World.h"

namespace pf {

enum class Key { Left, Right, A, D, Back };
enum class PointerKind { Touch, Mouse };

// One raw input event. The SDL event pump (or a test script) pushes these; they take effect at
// the next Input phase. Positions are screen pixels, origin top-left, y down.
struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };
    Type type = Type::PointerMove;
    glm::vec2 position{0};  // pointer events
    PointerKind kind = PointerKind::Touch;
    Key key = Key::Back;  // key events
};

// The player's input as seen by one frame. A single primary pointer: the first finger or the
// left mouse button.
//
// Queued events are applied at the start of the Input phase, in order. A frame takes at most one
// pointer transition (down or up): a press and a release queued together become a press this
// frame and a release the next, so "went down this frame" and "went up this frame" are exact
// and never both true.
class Input : public Service {
public:
    explicit Input(World& world);

    // Feeding (SDL pump, headless driver, tests)
    void push(const InputEvent& e) { queue_.push_back(e); }
    void press(float x, float y, PointerKind kind = PointerKind::Touch);
    void move(float x, float y);
    void release();
    void tapKey(Key k);  // down and up: reads as "down this frame" for one frame
    void holdKey(Key k, bool down);
    bool hasQueuedEvents() const { return !queue_.empty(); }

    // Primary pointer
    bool pointerDown() const { return downThisFrame_; }
    bool pointerHeld() const { return held_; }
    bool pointerUp() const { return upThisFrame_; }
    glm::vec2 pointerPosition() const { return position_; }
    PointerKind pointerKind() const { return kind_; }
    // Movement of the first touch since last frame, pixels (zero in the frame it went down).
    glm::vec2 pointerDelta() const { return delta_; }
    int touchCount() const { return held_ && kind_ == PointerKind::Touch ? 1 : 0; }
    bool mouseButtonHeld() const { return held_ && kind_ == PointerKind::Mouse; }

    // Keys
    bool keyHeld(Key k) const { return keysHeld_.count(k) != 0; }
    bool keyDown(Key k) const { return keysDown_.count(k) != 0; }
    bool backKeyDown() const { return keyDown(Key::Back); }

    // "Horizontal": right (Right or D) minus left (Left or A), -1..1, unsmoothed.
    // "Mouse X": pointer x movement this frame times mouseXScale (sign: right is positive).
    // Unknown names read 0.
    float axis(const std::string& name) const;
    float mouseXScale = 0.1f;

    // Whether the pointer is over an interface element that takes pointer input. The UI
    // installs the query; without one the answer is false.
    void setPointerOverUiQuery(std::function<bool()> q) { overUi_ = std::move(q); }
    bool isPointerOverUi() const { return overUi_ ? overUi_() : false; }

    // Whether something modal (a full-screen advertisement, a consent form) covers the game, so
    // the game's own touch handling must stand still; interface buttons still get the pointer.
    void setModalQuery(std::function<bool()> q) { modal_ = std::move(q); }
    bool isModalShown() const { return modal_ ? modal_() : false; }

private:
    void applyFrame();

    std::deque<InputEvent> queue_;
    bool downThisFrame_ = false, upThisFrame_ = false, held_ = false;
    glm::vec2 position_{0}, lastPosition_{0}, delta_{0};
    PointerKind kind_ = PointerKind::Touch;
    std::set<Key> keysHeld_, keysDown_;
    std::function<bool()> overUi_;
    std::function<bool()> modal_;
};

}  // namespace pf
