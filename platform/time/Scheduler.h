#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/time/Clock.h"
#include "platform/time/Life.h"

namespace pf {

// Delayed and repeating calls on the game or real clock. A call whose owner has died is
// dropped without running. Repeating calls are named per owner and can be cancelled.
class Scheduler {
public:
    using Fn = std::function<void()>;
    using Id = uint64_t;

    explicit Scheduler(Clock& clock) : clock_(clock) {}

    // Runs fn once, `seconds` after now().
    Id after(const Life& owner, double seconds, Fn fn, TimeKind kind = TimeKind::Game);
    // Runs fn first after `firstDelay`, then every `interval` seconds, until cancelled.
    // A second call with the same owner and name adds another (as the engines we mimic do).
    Id repeating(const Life& owner, std::string name, double firstDelay, double interval, Fn fn,
                 TimeKind kind = TimeKind::Game);
    // Named one-shot (so it can be cancelled or tested by name).
    Id named(const Life& owner, std::string name, double seconds, Fn fn, TimeKind kind = TimeKind::Game);

    void cancel(Id id);
    void cancel(const Life& owner, const std::string& name);
    void cancelAll(const Life& owner);
    bool isPending(const Life& owner, const std::string& name) const;
    bool isPending(Id id) const;
    size_t size() const;

    // Fires every call due at or before the current frame's instants, in due order.
    void runDue();

private:
    struct Entry {
        Id id;
        double due;
        double interval;  // < 0: one-shot
        TimeKind kind;
        std::weak_ptr<LifeToken> owner;
        bool hasOwner;
        std::string name;
        Fn fn;
        bool dead = false;
    };
    Id add(const Life& owner, std::string name, double delay, double interval, Fn fn, TimeKind kind);
    bool ownerAlive(const Entry& e) const;

    Clock& clock_;
    std::vector<Entry> entries_;
    Id next_ = 1;
    bool running_ = false;
};

}  // namespace pf
