/*
 * Sets up ads tests on the test network, with time under the test's control. A test calls start
 * for a manager whose first loads may still be in flight, or startLoaded to have them answered and
 * the log emptied. The remaining helpers read the log, the network's load requests and its
 * banners. The members depend on one another in order: the harness gives the SDK, which gives the
 * network.
 */
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock/WallClock.h"
#include "platform/clock/WallClockService.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/TestAdsNetwork.h"
#include "tests/support/Quiet_Services.h"
#include "services/MediationManager.h"
#include "tests/support/Harness.h"

namespace services_test {

// A started MediationManager over the test network, with a fake wall clock and its cover panel.
struct AdsWorld {
    testing_support::Harness h;
    pf::sdk::Sdk& sdk = pf::sdk::Sdk::of(h.world);
    std::shared_ptr<pf::FakeWallClock> wall = std::make_shared<pf::FakeWallClock>();
    pf::sdk::TestAdsNetwork& net = *sdk.testAds();
    game::MediationManager* m = nullptr;
    pf::Object* panel = nullptr;

    AdsWorld() {
        testing_support::Quiet_Ads(h.world, wall);
        // The instance is static, so one left by an earlier test is dropped before a new manager
        // is made.
        game::MediationManager::instance.reset();
    }

    // Builds the manager; its start-up runs on the next frame.
    game::MediationManager& create() {
        pf::World::BuildScope scope(h.world);
        panel = &h.world.createObject("AppOpenPanel");
        panel->setActive(false);
        auto& mm = h.world.createObject("MediationManager").addComponent<game::MediationManager>();
        // The panel is assigned before the first frame, so the manager's start-up already finds
        // it.
        mm.AppOpenPanel = panel;
        return mm;
    }
    void start() {
        m = &create();
        h.frames(1);
    }
    // Lets every load in flight answer.
    void settle() { h.run(net.config.loadDelay + 0.05); }
    // settle waits just past the network's load delay: a delay of 0.5 gives 0.55 seconds. The log
    // is cleared last, so tests see only lines written from here on.
    void startLoaded() {
        start();
        settle();
        h.world.log().clear();
    }

    const std::vector<pf::LogLine>& lines() { return h.world.log().lines(); }
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (auto& l : lines()) out.push_back(l.text);
        return out;
    }
    bool logged(const std::string& t) { return h.world.log().contains(t); }
    size_t loadsOf(pf::sdk::AdFormat f) {
        return size_t(
            std::count_if(net.loads().begin(), net.loads().end(), [&](auto& r) { return r.format == f; }));
    }
    std::vector<std::string> visibleUnits() {
        std::vector<std::string> out;
        for (auto& v : net.banners())
            if (v->visible() && v->loaded() && !v->destroyed()) out.push_back(v->adUnitId());
        // Sorted, so tests can compare the list whatever order the banners were made in.
        std::sort(out.begin(), out.end());
        return out;
    }
};

struct AdsFixture : ::testing::Test, AdsWorld {};

}  // namespace services_test
