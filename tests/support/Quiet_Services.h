#pragma once
#include <memory>

#include "platform/clock/WallClock.h"
#include "platform/clock/WallClockService.h"
#include "platform/object/World.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/ServiceSettings.h"
#include "platform/sdk/TestAdsNetwork.h"

namespace testing_support {

// Services settings for a test: the analytics are kept in memory, no file is written.
inline void Quiet(pf::sdk::ServiceSettings& settings) {
    settings.analyticsPath.clear();
}

// The world's service stand-ins made quiet, its wall clock set to `wall` when one is given, and
// its test ads network (the stand-in every ad request goes to).
inline pf::sdk::TestAdsNetwork& Quiet_Ads(pf::World& world, std::shared_ptr<pf::FakeWallClock> wall = nullptr) {
    auto& sdk = pf::sdk::Sdk::of(world);
    if (wall) pf::WallClockService::of(world).setSource(std::move(wall));
    auto settings = sdk.settings();
    Quiet(settings);
    sdk.setSettings(settings);
    return *sdk.testAds();
}

}  // namespace testing_support
