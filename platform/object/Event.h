#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/time/Scheduler.h"

namespace pf {

// A multicast event. Subscribers are called in subscription order, synchronously, as the list
// stood when raised: a handler may subscribe or unsubscribe safely (one subscribed meanwhile
// is first called by the next raise; one unsubscribed meanwhile is still called by the raises
// already under way, and by no raise begun after).
// A subscriber whose owner has died is skipped and forgotten.
//
// Raising allocates nothing: removals during a raise are marked and swept once the outermost
// raise is over, rather than the list being copied for every raise.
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
        remove([&](const Sub& s) { return s.id == id; });
    }
    void unsubscribeAll(const Life& owner) {
        remove([&](const Sub& s) { return s.hasOwner && s.owner.lock() == owner; });
    }
    void clear() {
        remove([](const Sub&) { return true; });
    }
    size_t count() const {
        return size_t(std::count_if(subs_.begin(), subs_.end(),
                                    [](const std::shared_ptr<Sub>& s) { return !s->removed(); }));
    }

    void raise(Args... args) {
        if (depth_ == 0)
            std::erase_if(subs_, [](const std::shared_ptr<Sub>& s) { return s->removed() || !alive(*s); });
        const uint64_t raiseGen = ++gen_;
        ++depth_;
        struct Done {
            Event& e;
            ~Done() {
                if (--e.depth_ == 0)
                    std::erase_if(e.subs_, [](const std::shared_ptr<Sub>& s) { return s->removed(); });
            }
        } done{*this};
        // Subscribers added by a handler land past `n`; the list only grows while raising.
        const size_t n = subs_.size();
        for (size_t i = 0; i < n; ++i) {
            std::shared_ptr<Sub> s = subs_[i];  // the list may reallocate under the handler
            if (s->removedGen < raiseGen) continue;
            if (alive(*s)) s->fn(args...);
        }
    }

private:
    static constexpr uint64_t kNotRemoved = ~uint64_t(0);
    struct Sub {
        Token id;
        std::weak_ptr<LifeToken> owner;
        bool hasOwner;
        Fn fn;
        // The raise generation current when it was unsubscribed during a raise.
        uint64_t removedGen = kNotRemoved;
        bool removed() const { return removedGen != kNotRemoved; }
    };
    static bool alive(const Sub& s) {
        if (!s.hasOwner) return true;
        auto o = s.owner.lock();
        return o && o->alive;
    }
    template <class Pred>
    void remove(Pred pred) {
        if (depth_ == 0) {
            std::erase_if(subs_, [&](const std::shared_ptr<Sub>& s) { return pred(*s); });
            return;
        }
        for (auto& s : subs_)
            if (!s->removed() && pred(*s)) s->removedGen = gen_;
    }
    std::vector<std::shared_ptr<Sub>> subs_;
    Token next_ = 1;
    uint64_t gen_ = 0;
    int depth_ = 0;
};

}  // namespace pf
