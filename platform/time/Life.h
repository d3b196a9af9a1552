#pragma once
#include <memory>

namespace pf {

// Liveness token shared by objects and components; timers, tweens, event subscriptions and
// posted calls hold one and go quiet once it reads dead.
struct LifeToken {
    bool alive = true;
};
using Life = std::shared_ptr<LifeToken>;

}  // namespace pf
