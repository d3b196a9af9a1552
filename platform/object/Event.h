#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/time/Scheduler.h"

namespace pf {

// A multicast event. Subscribers are called in subscription order, synchronously, on a
// snapshot of the list taken when raised: a handler may subscribe or unsubscribe safely.
// A subscriber whose owner has died is skipped and forgotten.
template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;
    using Token = uint64_t;

    Token subscribe(const Life& owner, Fn fn) {
        auto s = std::make_shared<Sub>();
        s->id = next_++;
        s->owner = owner;
        s->hasOwner = bool(owner);
        s->fn = std::move(fn);
        subs_.push_back(std::move(s));
        return subs_.back()->id;
    }
    void unsubscribe(Token id) {
        std::erase_if(subs_, [&](const std::shared_ptr<Sub>& s) { return s->id == id; });
    }
    void unsubscribeAll(const Life& owner) {
        std::erase_if(subs_, [&](const std::shared_ptr<Sub>& s) { return s->hasOwner && s->owner.lock() == owner; });
    }
    void clear() { subs_.clear(); }
    size_t count() const { return subs_.size(); }

    void raise(Args... args) {
        std::erase_if(subs_, [](const std::shared_ptr<Sub>& s) { return !alive(*s); });
        auto snapshot = subs_;
        for (auto& s : snapshot)
            if (alive(*s)) s->fn(args...);
    }

private:
    struct Sub {
        Token id;
        std::weak_ptr<LifeToken> owner;
        bool hasOwner;
        Fn fn;
    };
    static bool alive(const Sub& s) {
        if (!s.hasOwner) return true;
        auto o = s.owner.lock();
        return o && o->alive;
    }
    std::vector<std::shared_ptr<Sub>> subs_;
    Token next_ = 1;
};

}  // namespace pf
