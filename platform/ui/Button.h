#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/object/Component.h"

namespace pf {

class RectTransform;

// A clickable rectangle. A click is a press and a release both on this button, with the
// button topmost under the pointer each time; the listeners then run in the order added.
// A button that is not interactable (or inactive, or disabled) takes no clicks but still
// covers what lies beneath it.
//
// Every listener has an owner, as event subscriptions and timers do: once the owner is
// destroyed its listeners are skipped and dropped, so a click never calls into a destroyed
// component. Pass the life() of whatever the listener captures (`this`, usually); a listener
// that holds only Refs may name the button itself (a null owner never dies, as with events).
class Button : public Component {
public:
    using Listener = std::function<void()>;
    using Token = uint64_t;

    bool interactable = true;

    Token addListener(const Life& owner, Listener fn);
    void removeListener(Token t);
    void removeAllListeners();
    // Listeners whose owners are still alive.
    size_t listenerCount() const;

    // Runs the listeners as a click would (no-op when not interactable or not active/enabled).
    void click();
    bool canClick() const;
    RectTransform* rectTransform() const;

private:
    struct Entry {
        Token token;
        std::weak_ptr<LifeToken> owner;
        bool hasOwner;
        Listener fn;
        bool ownerAlive() const {
            if (!hasOwner) return true;
            auto o = owner.lock();
            return o && o->alive;
        }
    };
    std::vector<Entry> listeners_;
    Token next_ = 1;
};

}  // namespace pf
