/*
 * Checks who hears an event when its handler list changes or a handler fails while it is being
 * raised. A raise works through the handlers present when it began: new ones wait, and ones
 * unsubscribed meanwhile still finish that raise. An owner's life token is the exception, as it is
 * looked at right before the call. Handlers run in subscription order, which the expected traces
 * depend on.
 */
#include "platform/object/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Ev = pf::Event<int>;

// Handlers that change the list while it is being raised: who hears which raise.
TEST(Event, ChangesDuringARaiseApplyFromTheNextRaise) {
    struct Case {
        const char* what;
        // Runs inside the first handler's first call; `later` is the token of the last handler.
        std::function<void(Ev&, Ev::Token later, std::vector<std::string>& heard)> during;
        std::vector<std::string> first, second;
        size_t countAfter;
    };
    // In the nested case the first handler hears 1, removes the second and raises 9. Only the
    // first is left to hear 9, then the outer raise resumes and still delivers 1 to the second,
    // giving a1, a9, b1.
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
         [](Ev& ev, Ev::Token, std::vector<std::string>&) { ev.clear(); },
         {"a1", "b1"},
         {},
         0},
        {"a raise nested after an unsubscribe skips the removed handler",
         [](Ev& ev, Ev::Token later, std::vector<std::string>&) {
             ev.unsubscribe(later);
             ev.raise(9);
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
            // Set before the change is made, because a nested raise enters this handler again and
            // would otherwise recurse without end.
            once = true;
            c.during(ev, later, heard);
        });
        // The first handler captured this variable by reference, so it sees the real token by the
        // time of the first raise.
        later = ev.subscribe(nullptr, [&](int v) { heard.push_back("b" + std::to_string(v)); });
        ev.raise(1);
        EXPECT_EQ(heard, c.first) << c.what;
        heard.clear();
        ev.raise(2);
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
    ev.raise(1);
    EXPECT_EQ(calls, 0);
    ev.raise(2);
    // Only the handler without an owner remains; the dead one has been dropped from the list by
    // now.
    EXPECT_EQ(ev.count(), 1u);
}

TEST(Event, AThrowingHandlerLeavesTheEventUsable) {
    Ev ev;
    int calls = 0;
    auto bad = ev.subscribe(nullptr, [](int) { throw std::runtime_error("boom"); });
    ev.subscribe(nullptr, [&](int) { ++calls; });
    EXPECT_THROW(ev.raise(1), std::runtime_error);
    // Outside any raise again: removal is immediate and the rest still hear.
    ev.unsubscribe(bad);
    EXPECT_EQ(ev.count(), 1u);
    ev.raise(2);
    // The count is 1, not 2: the exception left the first raise before it reached this handler.
    EXPECT_EQ(calls, 1);
}

}  // namespace
