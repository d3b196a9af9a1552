#pragma once
#include <memory>

#include "platform/object/World.h"

namespace testing_support {

// A headless world with an in-memory store, a fixed seed and a quiet log.
struct Harness {
    Harness() {
        world.setStore(store);
        world.random().seed(1234);
    }
    // Advances by whole frames of 1/60 s until `seconds` have passed.
    void run(double seconds) { world.runFor(seconds); }
    void frames(int n) { world.runFrames(n); }
    double now() const { return const_cast<pf::World&>(world).clock().time(); }

    std::shared_ptr<pf::MemoryStore> store = std::make_shared<pf::MemoryStore>();
    pf::World world;
};

}  // namespace testing_support
