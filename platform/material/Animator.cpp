/*
 * Keeps bool parameters and the played state by name; an unset parameter reads as false.
 */
#include "platform/material/Animator.h"

#include "platform/object/World.h"

namespace pf {

void Animator::setBool(const std::string& name, bool value) {
    bools_[name] = value;
}

bool Animator::getBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

// Playing the current state again restarts its time and adds another history entry.
void Animator::play(const std::string& stateName) {
    state_ = stateName;
    stateStartedAt_ = world().clock().time();
    history_.push_back(stateName);
}

}  // namespace pf
