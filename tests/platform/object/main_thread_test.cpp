/*
 * Checks the queue that carries calls from any thread onto the thread that runs the world's
 * frames. Each test posts closures with a null or living owner, steps the harness, and compares
 * what ran and in which order. The closures write plain vectors and flags without a lock, which
 * works because they run inside frames() on the same thread that later reads the results.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/World.h"
#include "tests/support/Harness.h"

namespace {

using testing_support::Harness;

TEST(MainThreadQueue, WorkPostedFromAnotherThreadRunsOnTheNextFrameInOrder) {
    Harness h;
    const auto mainId = std::this_thread::get_id();
    std::vector<int> ran;
    bool allOnMain = true;
    constexpr int kCalls = 500;
    std::thread worker([&] {
        for (int i = 0; i < kCalls; ++i)
            h.world.mainThread().post(nullptr, [&, i] {
                allOnMain &= std::this_thread::get_id() == mainId;
                ran.push_back(i);
            });
    });
    // Joining before the checks makes them exact: all 500 calls are queued and no frame has run
    // yet.
    worker.join();
    EXPECT_TRUE(ran.empty()) << "nothing runs before the frame";
    EXPECT_EQ(h.world.mainThread().pending(), size_t(kCalls));
    h.frames(1);
    ASSERT_EQ(ran.size(), size_t(kCalls));
    for (int i = 0; i < kCalls; ++i) ASSERT_EQ(ran[size_t(i)], i);
    EXPECT_TRUE(allOnMain);
    EXPECT_EQ(h.world.mainThread().pending(), 0u);
}

// Two threads posting while the main thread runs frames: nothing is lost or run twice, and each
// thread's calls keep their order.
TEST(MainThreadQueue, PostsRacingTheFramesAreEachRunOnceInTheirThreadsOrder) {
    Harness h;
    constexpr int kPerThread = 2000;
    // One vector per poster, since the interleaving of the two threads varies and only the order
    // within each can be checked.
    std::vector<int> fromA, fromB;
    std::atomic<int> done{0};
    auto poster = [&](std::vector<int>& into) {
        for (int i = 0; i < kPerThread; ++i) h.world.mainThread().post(nullptr, [&into, i] { into.push_back(i); });
        ++done;
    };
    std::thread a(poster, std::ref(fromA)), b(poster, std::ref(fromB));
    while (done < 2) h.frames(1);
    a.join();
    b.join();
    // A poster can add its last calls after the loop's final frame has taken its work and still
    // raise done before the loop tests it, so one more frame runs the remainder.
    h.frames(1);
    ASSERT_EQ(fromA.size(), size_t(kPerThread));
    ASSERT_EQ(fromB.size(), size_t(kPerThread));
    for (int i = 0; i < kPerThread; ++i) {
        ASSERT_EQ(fromA[size_t(i)], i);
        ASSERT_EQ(fromB[size_t(i)], i);
    }
}

struct Owner : pf::Component {};

TEST(MainThreadQueue, ACallWhoseOwnerDiedIsDroppedAndAPostFromACallWaitsAFrame) {
    Harness h;
    auto& owner = h.world.createObject("owner").addComponent<Owner>();
    std::vector<std::string> ran;
    // Ties the call to the component's life. The destroy below comes before the frame, so this
    // call is dropped while the ownerless one still runs.
    h.world.mainThread().post(owner.life(), [&] { ran.push_back("owned"); });
    h.world.mainThread().post(nullptr, [&] {
        ran.push_back("first");
        h.world.mainThread().post(nullptr, [&] { ran.push_back("posted by first"); });
    });
    h.world.destroy(owner.gameObject());
    h.frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
    h.frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "posted by first"}));
}

// Posted work comes before the frame's own work, so what a network reported is seen by every
// component's update of that frame.
TEST(MainThreadQueue, PostedWorkRunsBeforeTheFramesUpdates) {
    struct Watcher : pf::Component {
        bool* flag = nullptr;
        bool sawIt = false;
        void update() override { sawIt = *flag; }
    };
    Harness h;
    bool reported = false;
    auto& w = h.world.createObject("w").addComponent<Watcher>();
    // Must be set before the first frame, because update() dereferences it.
    w.flag = &reported;
    h.frames(1);
    std::thread([&] { h.world.mainThread().post(nullptr, [&] { reported = true; }); }).join();
    h.frames(1);
    EXPECT_TRUE(w.sawIt);
}

}  // namespace
