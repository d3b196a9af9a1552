/*
 * Checks what Game_Controller does when a level starts, passes or fails. The tests build a Scene,
 * subscribe to the controller's events, call MissionStart, MissionPass or MissionFail, and then
 * read what the scene recorded: sounds, analytics events and interstitial shows. Subscriptions
 * come first because the events are raised during the call. The interstitial follows half a second
 * later, so tests that look at it run the clock once to let an ad load and again to get past the
 * delay.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/Scene_Fixture.h"

using game::Game_Controller;
using game::PP;
using spine_test::Scene;
using spine_test::Services;

namespace {

enum class End { Pass, Fail };

void endLevel(Game_Controller& hub, End e) {
    if (e == End::Pass)
        hub.MissionPass();
    else
        hub.MissionFail();
}

struct EndingPair {
    const char* name;
    End first;
    End second;
};

class LevelEndsOnce : public ::testing::TestWithParam<EndingPair> {};

// The first ending wins, whatever the second one is. No time runs between the two calls, so the
// second arrives while the interstitial of the first is still pending, and a repeat would show up
// as a second show.
TEST_P(LevelEndsOnce, SecondEndingDoesNothing) {
    Scene s;
    s.h.run(1.5);  // the ad manager has its interstitial by now
    int passes = 0, fails = 0;
    s.hub->OnMissionPass.subscribe({}, [&] { ++passes; });
    s.hub->OnMissionFail.subscribe({}, [&] { ++fails; });

    endLevel(*s.hub, GetParam().first);
    endLevel(*s.hub, GetParam().second);
    s.h.run(1.0);

    const bool passed = GetParam().first == End::Pass;
    EXPECT_TRUE(s.hub->MissionEnded);
    EXPECT_EQ(passes, passed ? 1 : 0);
    EXPECT_EQ(fails, passed ? 0 : 1);
    EXPECT_EQ(s.sounds(), std::vector<std::string>{passed ? "MissionPass" : "MissionFail"});
    // A count of one needs the filter to match the start of the name, since the named event for a
    // pass, QPJ_LevelCleared_V1, also contains Level.
    EXPECT_EQ(s.events("Level").size(), 1u) << "one design event";
    EXPECT_EQ(s.events("QPJ_Level").size(), 1u) << "one named event";
    EXPECT_EQ(s.events(passed ? "LevelComplete" : "LevelFail").size(), 1u);
    EXPECT_EQ(s.interstitialShows(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Endings, LevelEndsOnce,
                         ::testing::Values(EndingPair{"PassThenPass", End::Pass, End::Pass},
                                           EndingPair{"PassThenFail", End::Pass, End::Fail},
                                           EndingPair{"FailThenPass", End::Fail, End::Pass},
                                           EndingPair{"FailThenFail", End::Fail, End::Fail}),
                         [](const auto& info) { return std::string(info.param.name); });

// The handler ends the level again while the pass event is still being raised. The level therefore
// has to count as ended before the event goes out, or the nested call would go through as a fail.
TEST(MissionFlow, EndingFromInsideTheEndingEventIsIgnored) {
    Scene s;
    int fails = 0;
    s.hub->OnMissionPass.subscribe({}, [&] { s.hub->MissionFail(); });
    s.hub->OnMissionFail.subscribe({}, [&] { ++fails; });
    s.hub->MissionPass();
    EXPECT_EQ(fails, 0);
    EXPECT_EQ(s.sounds(), std::vector<std::string>{"MissionPass"});
}

// The pass handler moves CurrentLevel from 7 to 8, yet both reports must say 7, so the level has
// to be read before OnMissionPass is raised.
TEST(MissionFlow, ReportCarriesTheLevelJustPlayedBeforeItAdvances) {
    Scene s;
    PP::CurrentLevel(7);
    s.hub->OnMissionPass.subscribe({}, [] { PP::CurrentLevel(PP::CurrentLevel() + 1); });
    s.hub->MissionPass();

    auto design = s.events("LevelComplete");
    ASSERT_EQ(design.size(), 1u);
    EXPECT_EQ(design[0].name, "LevelComplete7");
    EXPECT_EQ(design[0].value, 7.0f);
    auto named = s.events("QPJ_LevelCleared_V1");
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0].params, (pf::sdk::EventParams{{"IE_Current_Level", "7"}}));
    EXPECT_EQ(PP::CurrentLevel(), 8);
}

TEST(MissionFlow, FailReportsToBothServices) {
    Scene s;
    PP::CurrentLevel(3);
    s.hub->MissionFail();
    auto design = s.events("LevelFail");
    ASSERT_EQ(design.size(), 1u);
    EXPECT_EQ(design[0].name, "LevelFail3");
    EXPECT_EQ(design[0].value, 3.0f);
    EXPECT_EQ(s.events("QPJ_LevelFailed_V1").size(), 1u);
}

TEST(MissionFlow, InterstitialWaitsHalfASecondOfRealTime) {
    Scene s;
    s.h.run(1.5);
    s.h.world.clock().setTimeScale(0);  // a paused game still shows the ad on time
    s.hub->MissionPass();
    // 0.45 s is just short of the delay, and the next 0.1 s makes 0.55 s, just past it.
    s.h.run(0.45);
    EXPECT_EQ(s.interstitialShows(), 0u);
    s.h.run(0.1);
    EXPECT_EQ(s.interstitialShows(), 1u);
}

TEST(MissionFlow, InterstitialSurvivesTheSceneChangeOfAQuickRetry) {
    for (End e : {End::Pass, End::Fail}) {
        SCOPED_TRACE(e == End::Pass ? "pass, then Next" : "fail, then Retry");
        Scene s;
        s.h.run(1.5);
        endLevel(*s.hub, e);
        s.h.run(0.1);
        // The hub goes 0.1 s into the delay and the run continues to 0.7 s, so the pending show
        // must not depend on the hub's object staying alive.
        s.h.world.destroy(s.hub->gameObject());  // the board scene goes with the button press
        s.h.run(0.6);
        EXPECT_EQ(s.interstitialShows(), 1u);
    }
}

TEST(MissionFlow, PassReloadsTheLevelScreenBanner) {
    Scene s;
    s.h.run(1.5);
    auto* ads = pf::sdk::Sdk::of(s.h.world).testAds();
    ASSERT_NE(ads, nullptr);
    const std::string unit = pf::sdk::Sdk::of(s.h.world).settings().ads.collapsibleBanner3;
    auto loadsOfBanner3 = [&] {
        size_t n = 0;
        for (const auto& l : ads->loads()) n += l.adUnitId == unit;
        return n;
    };
    // Counted after the start-up loads, so the difference of one belongs to the pass.
    const size_t before = loadsOfBanner3();
    s.hub->MissionPass();
    EXPECT_EQ(loadsOfBanner3(), before + 1);
}

TEST(MissionFlow, EndingWithoutAnyServiceStillRaisesItsEvent) {
    Scene s(Services{.ads = false, .analytics = false, .sound = false});
    int passes = 0;
    s.hub->OnMissionPass.subscribe({}, [&] { ++passes; });
    s.hub->MissionPass();
    s.h.run(1.0);  // the delayed interstitial call finds no manager
    EXPECT_EQ(passes, 1);
    EXPECT_TRUE(s.sounds().empty());
    EXPECT_TRUE(s.events("Level").empty());
}

TEST(MissionFlow, MissionStartReportsThenRaises) {
    Scene s;
    PP::CurrentLevel(0);
    std::vector<std::string> seen;
    s.hub->OnMissionStart.subscribe({}, [&] {
        // Names are copied inside the handler: an event reported after the raise would be missing
        // from seen.
        for (const auto& e : s.events("")) seen.push_back(e.name);
    });
    s.hub->MissionStart();
    EXPECT_NE(std::find(seen.begin(), seen.end(), "LevelStart0"), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), "QPJ_LevelStart_V1"), seen.end());
    EXPECT_FALSE(s.hub->MissionEnded);
}

}  // namespace
