#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/object/Component.h"

namespace pf {

// An animation controller reduced to what the game drives: bool parameters and states
// played by name. It records, so that a renderer or a test can see what is showing.
class Animator : public Component {
public:
    std::string defaultState = "Idle";
    float speed = 1.0f;

    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;
    const std::map<std::string, bool>& bools() const { return bools_; }

    void play(const std::string& stateName);
    const std::string& state() const { return state_.empty() ? defaultState : state_; }
    // Game time at which the current state began.
    double stateStartedAt() const { return stateStartedAt_; }
    const std::vector<std::string>& history() const { return history_; }

private:
    std::map<std::string, bool> bools_;
    std::string state_;
    double stateStartedAt_ = 0;
    std::vector<std::string> history_;
};

}  // namespace pf
