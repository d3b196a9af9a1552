#include "platform/ui/Button.h"

#include <algorithm>

#include "platform/object/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace pf {

Button::Token Button::addListener(const Life& owner, Listener fn) {
    // Buttons need the router; make sure it exists once any button does.
    world().service<UiSystem>();
    std::erase_if(listeners_, [](const Entry& e) { return !e.ownerAlive(); });
    listeners_.push_back({next_, owner, bool(owner), std::move(fn)});
    return next_++;
}

size_t Button::listenerCount() const {
    return size_t(std::count_if(listeners_.begin(), listeners_.end(), [](const Entry& e) { return e.ownerAlive(); }));
}

void Button::removeListener(Token t) {
    std::erase_if(listeners_, [&](const Entry& e) { return e.token == t; });
}

void Button::removeAllListeners() {
    listeners_.clear();
}

bool Button::canClick() const {
    return interactable && !destroyed() && isActiveAndEnabled();
}

void Button::click() {
    if (!canClick()) return;
    std::erase_if(listeners_, [](const Entry& e) { return !e.ownerAlive(); });
    // A listener may remove listeners, destroy the button or another listener's owner: run the
    // list as it was, each one only while its owner lives.
    auto snapshot = listeners_;
    for (auto& e : snapshot)
        if (e.ownerAlive()) e.fn();
}

RectTransform* Button::rectTransform() const {
    return gameObject().getComponent<RectTransform>();
}

}  // namespace pf
