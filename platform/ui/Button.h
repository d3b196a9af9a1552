#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/object/Component.h"

namespace pf {

class RectTransform;

// A clickable rectangle. A click is a press and a release both on this button, with the
// button topmost under the pointer each time; the listeners then run in the order added.
// A button that is not interactable (or inactive, or disabled) takes no clicks but still
// covers what lies beneath it.
class Button : public Component {
public:
    using Listener = std::function<void()>;
    using Token = uint64_t;

    bool interactable = true;

    Token addListener(Listener fn);
    void removeListener(Token t);
    void removeAllListeners();
    size_t listenerCount() const { return listeners_.size(); }

    // Runs the listeners as a click would (no-op when not interactable or not active/enabled).
    void click();
    bool canClick() const;
    RectTransform* rectTransform() const;

private:
    struct Entry {
        Token token;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    Token next_ = 1;
};

}  // namespace pf
