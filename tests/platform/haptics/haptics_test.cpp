/*
 * Checks that haptic pulses are counted, stamped with real time even while game time is stopped,
 * and passed on to the installed backend.
 */
#include "platform/haptics/Haptics.h"

#include <gtest/gtest.h>

#include "tests/support/Harness.h"

using testing_support::Harness;

TEST(Haptics, RecordsEachPulseAtItsRealTimeAndCallsTheDevice) {
    Harness h;
    auto& haptics = h.world.service<pf::Haptics>();
    int device = 0;
    haptics.setBackend([&] { ++device; });
    h.world.clock().setTimeScale(0);  // a paused game still vibrates on real time
    haptics.mediumImpact();
    h.run(0.5);
    haptics.mediumImpact();
    EXPECT_EQ(haptics.count(), 2);
    EXPECT_EQ(device, 2);
    EXPECT_NEAR(haptics.times()[1] - haptics.times()[0], 0.5, 1e-6);
}
