#include "platform/object/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Raising is the owner's: the tests raise as the owner of their events.
struct Owner;
using Ev = pf::Event<Owner, int>;
struct Owner {
    static void raise(Ev& ev, int v) { ev.raise(v); }
    static void clear(Ev& ev) { ev.clear(); }
};

// Anyone may subscribe to an event; only its owner raises or clears it.
template <class E>
concept Subscribable = requires(E& e) { e.subscribe(nullptr, [](int) {}); };
template <class E>
concept Raisable = requires(E& e) { e.raise(1); };
template <class E>
concept Clearable = requires(E& e) { e.clear(); };
static_assert(Subscribable<Ev>);
static_assert(!Raisable<Ev> && !Clearable<Ev>);

// Handlers that change the list while it is being raised: who hears which raise.
TEST(Event, ChangesDuringARaiseApplyFromTheNextRaise) {
    struct Case {
        const char* what;
        // Runs inside the first handler's first call; `later` is the token of the last handler.
        std::function<void(Ev&, Ev::Token later, std::vector<std::string>& heard)> during;
        std::vector<std::string> first, second;
        size_t countAfter;
    };
    const std::vector<Case> cases = {
        {"a handler subscribed meanwhile waits for the next raise",
         [](Ev& ev, Ev::Token, std::vector<std::string>& heard) {
             ev.subscribe(nullptr, [&heard](int v) { heard.push_back("new" + std::to_string(v)); });
         },
         {"a1", "b1"},
         {"a2", "b2", "new2"},
         3},
        {"a later handler unsubscribed meanwhile still hears this raise only",
         [](Ev& ev, Ev::Token later, std::vector<std::string>&) { ev.unsubscribe(later); },
         {"a1", "b1"},
         {"a2"},
         1},
        {"clearing meanwhile lets this raise finish and silences the next",
         [](Ev& ev, Ev::Token, std::vector<std::string>&) { Owner::clear(ev); },
         {"a1", "b1"},
         {},
         0},
        {"a raise nested after an unsubscribe skips the removed handler",
         [](Ev& ev, Ev::Token later, std::vector<std::string>&) {
             ev.unsubscribe(later);
             Owner::raise(ev, 9);
         },
         {"a1", "a9", "b1"},
         {"a2"},
         1},
    };
    for (const auto& c : cases) {
        Ev ev;
        std::vector<std::string> heard;
        bool once = false;
        Ev::Token later = 0;
        ev.subscribe(nullptr, [&](int v) {
            heard.push_back("a" + std::to_string(v));
            if (once) return;
            once = true;
            c.during(ev, later, heard);
        });
        later = ev.subscribe(nullptr, [&](int v) { heard.push_back("b" + std::to_string(v)); });
        Owner::raise(ev, 1);
        EXPECT_EQ(heard, c.first) << c.what;
        heard.clear();
        Owner::raise(ev, 2);
        EXPECT_EQ(heard, c.second) << c.what;
        EXPECT_EQ(ev.count(), c.countAfter) << c.what;
    }
}

TEST(Event, DeadOwnerIsSkippedAndForgotten) {
    Ev ev;
    auto owner = std::make_shared<pf::LifeToken>();
    int calls = 0;
    // The first handler kills the second one's owner mid-raise.
    ev.subscribe(nullptr, [&](int) { owner->alive = false; });
    ev.subscribe(owner, [&](int) { ++calls; });
    Owner::raise(ev, 1);
    EXPECT_EQ(calls, 0);
    Owner::raise(ev, 2);
    EXPECT_EQ(ev.count(), 1u);
}

TEST(Event, AThrowingHandlerLeavesTheEventUsable) {
    Ev ev;
    int calls = 0;
    auto bad = ev.subscribe(nullptr, [](int) { throw std::runtime_error("boom"); });
    ev.subscribe(nullptr, [&](int) { ++calls; });
    EXPECT_THROW(Owner::raise(ev, 1), std::runtime_error);
    // Outside any raise again: removal is immediate and the rest still hear.
    ev.unsubscribe(bad);
    EXPECT_EQ(ev.count(), 1u);
    Owner::raise(ev, 2);
    EXPECT_EQ(calls, 1);
}

}  // namespace
