#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/time/Life.h"

namespace pf {

// A multicast event. An event belongs to the object that declares it (`Owner`): only the owner
// raises it (and clears it); everyone else sees an EventSink, which subscribes and
// unsubscribes. So a hub's event is raised by the hub's own operation, never by a listener.
//
//   class Hub { public: pf::Event<Hub, int> OnScore; void Score(int n) { OnScore.raise(n); } };
//   hub.OnScore.subscribe(life(), [](int n) { ... });   // anyone
//
// Subscribers are called in subscription order, synchronously, as the list
// stood when raised: a handler may subscribe or unsubscribe safely (one subscribed meanwhile
// is first called by the next raise; one unsubscribed meanwhile is still called by the raises
// already under way, and by no raise begun after).
// A subscriber whose owner has died is skipped and forgotten.
//
// Raising allocates nothing: removals during a raise are marked and swept once the outermost
// raise is over, rather than the list being copied for every raise.
template <class... Args>
class EventSink {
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
    size_t count() const {
        return size_t(std::count_if(subs_.begin(), subs_.end(),
                                    [](const std::shared_ptr<Sub>& s) { return !s->removed(); }));
    }

protected:
    EventSink() = default;

    void clear() {
        remove([](const Sub&) { return true; });
    }
    void raise(Args... args) {
        if (depth_ == 0)
            std::erase_if(subs_, [](const std::shared_ptr<Sub>& s) { return s->removed() || !alive(*s); });
        const uint64_t raiseGen = ++gen_;
        ++depth_;
        struct Done {
            EventSink& e;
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

// The event itself, held by its owner.
template <class Owner, class... Args>
class Event : public EventSink<Args...> {
    friend Owner;
    using EventSink<Args...>::raise;
    using EventSink<Args...>::clear;

public:
    Event() = default;
};

}  // namespace pf
