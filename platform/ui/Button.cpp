#include "platform/ui/Button.h"

#include "platform/object/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace pf {

Button::Token Button::addListener(Listener fn) {
    // Buttons need the router; make sure it exists once any button does.
    world().service<UiSystem>();
    listeners_.push_back({next_, std::move(fn)});
    return next_++;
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
    // A listener may remove listeners or destroy the button: run the list as it was.
    auto snapshot = listeners_;
    for (auto& e : snapshot) e.fn();
}

RectTransform* Button::rectTransform() const {
    return gameObject().getComponent<RectTransform>();
}

}  // namespace pf
