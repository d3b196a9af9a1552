/*
 * Exercises the full-screen formats (interstitial, rewarded, rewarded interstitial and app open)
 * through the mediation manager on a test ad network. A test starts the manager, shows an ad by a
 * call or an app state change, then watches or closes the overlay and checks callbacks, reloads
 * and log lines. Two clocks matter: h.run() passes game time for loads, countdowns and delays,
 * while wall->advance() moves the wall clock that decides whether an app open ad has expired. The
 * last test swaps in a network that reports its reward from another thread.
 */
#include <gtest/gtest.h>

#include <thread>

#include "tests/services/AdsFixture.h"

using pf::sdk::AdFormat;
using pf::sdk::AppState;
using pf::sdk::LoadOutcome;
using services_test::AdsFixture;
using services_test::AdsWorld;

namespace {

// Two counters let a test tell which of two successive actions ran.
struct Rewarded : AdsFixture {
    int ranA = 0, ranB = 0;
};

// A show with nothing ready drops its action instead of queuing it. After the load completes, the
// second show runs its own action, and ranA staying 0 proves that the first was not kept.
TEST_F(Rewarded, NothingLoadedRunsNoActionStartsALoadAndALaterShowRunsOnlyItsOwnAction) {
    start();  // loads are still in flight
    // Counted before the call so that the check measures the extra load, whatever start-up has
    // requested.
    size_t before = loadsOf(AdFormat::Rewarded);
    h.world.log().clear();
    m->ShowRewardedAd([&] { ++ranA; });
    EXPECT_FALSE(net.showing());
    EXPECT_EQ(texts(), std::vector<std::string>{"Loading rewarded ad."});
    EXPECT_EQ(loadsOf(AdFormat::Rewarded), before + 1);
    settle();
    m->ShowRewardedAd([&] { ++ranB; });
    ASSERT_TRUE(net.showing());
    EXPECT_EQ(net.overlay().formatLabel, "Rewarded");
    net.watchToEnd();
    h.run(0.3);
    EXPECT_EQ(ranA, 0);
    EXPECT_EQ(ranB, 1);
}

TEST_F(Rewarded, ARewardReportedTwiceRunsTheActionOnceAfterTheDelay) {
    // Makes the network report the same reward two times, which must not pay the player twice.
    net.config.rewardTwice = true;
    startLoaded();
    m->ShowRewardedAd([&] { ++ranA; });
    net.watchToEnd();
    h.run(0.1);
    EXPECT_EQ(ranA, 0) << "the action waits 0.15 s of real time";
    // Brings the total to 0.2 s, past the 0.15 s delay.
    h.run(0.1);
    EXPECT_EQ(ranA, 1);
    // Leaves ample time for a second, delayed run to show up if the duplicate report had scheduled
    // one.
    h.run(1);
    EXPECT_EQ(ranA, 1);
}

// Closing at 0 or 4.5 s earns nothing and closing at 5.1 s earns the reward, so the countdown ends
// between the last two values.
TEST_F(Rewarded, TheActionRunsOnlyWhenTheCountdownWasWatched) {
    struct Case {
        double watched;
        int expected;
    };
    for (Case c : {Case{0.0, 0}, Case{4.5, 0}, Case{5.1, 1}}) {
        SCOPED_TRACE(c.watched);
        AdsWorld t;  // a fresh world per case
        t.startLoaded();
        int ran = 0;
        t.m->ShowRewardedAd([&] { ++ran; });
        t.h.run(c.watched);
        t.net.close();
        // Outlasts the delay before an action runs, so a count of 0 means it was refused and not
        // merely still waiting.
        t.h.run(1);
        EXPECT_EQ(ran, c.expected);
        EXPECT_TRUE(t.logged("Rewarded ad full screen content closed."));
        EXPECT_TRUE(t.logged("Loading rewarded ad.")) << "closing reloads the slot";
    }
}

TEST_F(Rewarded, FallsBackToTheRewardedInterstitialWhenNoRewardedAdIsReady) {
    // Must be set before startLoaded(), because the start-up load is the one that has to fail.
    net.config.outcomeFor[AdFormat::Rewarded] = LoadOutcome::NoFill;
    startLoaded();
    m->ShowRewardedAd([&] { ++ranA; });
    ASSERT_TRUE(net.showing());
    EXPECT_EQ(net.overlay().formatLabel, "RewardedInterstitial");
    EXPECT_TRUE(net.overlay().rewarded);
    net.watchToEnd();
    h.run(0.2);
    EXPECT_EQ(ranA, 1);
}

// The first action calls ShowRewardedAd again while the manager is still handling the first
// reward. Both requests go through the same stored action, so clearing it after the callback
// returns would wipe the new request.
TEST_F(Rewarded, AnActionAskingForTheNextRewardedAdKeepsThatRequest) {
    startLoaded();
    m->ShowRewardedAd([&] {
        ++ranA;
        m->ShowRewardedAd([&] { ++ranB; });
    });
    net.watchToEnd();
    h.run(0.2);
    ASSERT_EQ(ranA, 1);
    // Asserted because the stored action is passed on below as the second action.
    ASSERT_TRUE(m->action) << "the follow-up request stays pending";
    settle();
    m->ShowRewardedAd(m->action);
    net.watchToEnd();
    h.run(0.2);
    EXPECT_EQ(ranB, 1);
}

struct Interstitial : AdsFixture {};

TEST_F(Interstitial, ClosingReloadsAtOnceAndTheNextPassFindsOneReady) {
    startLoaded();
    m->ShowInteresAd();
    ASSERT_TRUE(net.showing());
    EXPECT_EQ(net.overlay().title, "Test ad");
    EXPECT_EQ(net.overlay().closeLabel, "Close");
    // Cleared after the show so that the exact list below holds what closing alone prints: close,
    // destroy, reload, in that order.
    h.world.log().clear();
    net.close();
    EXPECT_EQ(texts(), (std::vector<std::string>{"Interstitial ad full screen content closed.",
                                                 "Destroying interstitial ad.", "Loading interstitial ad."}));
    settle();
    m->ShowInteresAd();
    EXPECT_TRUE(net.showing());
    EXPECT_TRUE(logged("Showing interstitial ad."));
}

// Showing during the start-up load starts another load, so two are in flight. Both completions
// store their ad, and the one stored last is the one that stays.
TEST_F(Interstitial, ShowWhileLoadingLogsNotReadyAndTheLaterLoadWins) {
    start();
    m->ShowInteresAd();
    EXPECT_TRUE(logged("Interstitial ad is not ready yet."));
    EXPECT_EQ(loadsOf(AdFormat::Interstitial), 2u);
    settle();
    std::vector<std::string> loaded;
    // Keeps the lines that begin with the prefix, since rfind with position 0 can match at the
    // start alone.
    for (auto& t : texts())
        if (t.rfind("Interstitial ad loaded with response : ", 0) == 0) loaded.push_back(t);
    ASSERT_EQ(loaded.size(), 2u) << "each completion stores its ad";
    ASSERT_TRUE(m->_interstitialAd);
    EXPECT_EQ(loaded[1], "Interstitial ad loaded with response : " + m->_interstitialAd->responseInfo());
}

TEST_F(Interstitial, NotificationsAreLoggedWithTheirTexts) {
    startLoaded();
    m->ShowInteresAd();
    // The click comes last, so its line must follow the opened, impression and paid lines that the
    // show already produced.
    net.click();
    EXPECT_EQ(texts(), (std::vector<std::string>{
                           "Showing interstitial ad.", "Interstitial ad full screen content opened.",
                           "Interstitial ad recorded an impression.", "Interstitial ad paid 1500 USD.",
                           "Interstitial ad was clicked."}));
}

// Makes one format fail at a time in a world of its own and expects exactly the listed errors, so
// an error from another format also fails the case. App open has three slots sharing one format,
// hence three equal lines. An empty result for the rewarded interstitial has no separate text: its
// message ends after the colon.
TEST_F(AdsFixture, LoadFailuresAreLoggedPerSlot) {
    struct Case {
        AdFormat format;
        LoadOutcome outcome;
        std::vector<std::string> errors;
    };
    const std::string noFill = "Code: 3, Message: No fill.";
    std::vector<Case> cases = {
        {AdFormat::Interstitial,
         LoadOutcome::NoFill,
         {"Interstitial ad failed to load an ad with error : " + noFill}},
        {AdFormat::Interstitial,
         LoadOutcome::Empty,
         {"Unexpected error: Interstitial load event fired with null ad and null error."}},
        {AdFormat::Rewarded,
         LoadOutcome::NoFill,
         {"Rewarded ad failed to load an ad with error : " + noFill}},
        {AdFormat::Rewarded,
         LoadOutcome::Empty,
         {"Unexpected error: Rewarded load event fired with null ad and null error."}},
        {AdFormat::AppOpen, LoadOutcome::NoFill,
         std::vector<std::string>(3, "App open ad failed to load an ad with error : " + noFill)},
        {AdFormat::AppOpen, LoadOutcome::Empty,
         std::vector<std::string>(
             3, "Unexpected error: App open ad load event fired with  null ad and null error.")},
        {AdFormat::RewardedInterstitial,
         LoadOutcome::NoFill,
         {"rewarded interstitial ad failed to load an ad with error : " + noFill}},
        {AdFormat::RewardedInterstitial,
         LoadOutcome::Empty,
         {"rewarded interstitial ad failed to load an ad with error : "}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(pf::sdk::toString(c.format)) +
                     (c.outcome == LoadOutcome::Empty ? " empty" : " no fill"));
        AdsWorld t;
        // Set before start(), because start-up issues the loads under test.
        t.net.config.outcomeFor[c.format] = c.outcome;
        t.start();
        t.settle();
        std::vector<std::string> errors;
        // Ordinary progress lines are skipped; the order of the errors still counts.
        for (auto& l : t.lines())
            if (l.level == pf::LogLevel::Error) errors.push_back(l.text);
        EXPECT_EQ(errors, c.errors);
    }
}

// Checks straight after start(), before a load completes, so the log holds request lines alone.
// The three banner loads come first but print a single line between them.
TEST_F(AdsFixture, StartUpRequestsEverySlotInOrderButNotTheAdaptiveBanner) {
    start();
    std::vector<AdFormat> order;
    for (auto& r : net.loads()) order.push_back(r.format);
    EXPECT_EQ(order,
              (std::vector<AdFormat>{AdFormat::Banner, AdFormat::Banner, AdFormat::Banner,
                                     AdFormat::Interstitial, AdFormat::AppOpen, AdFormat::AppOpen,
                                     AdFormat::AppOpen, AdFormat::Rewarded, AdFormat::RewardedInterstitial}));
    EXPECT_EQ(texts(),
              (std::vector<std::string>{"Requi_1 ", "Loading interstitial ad.", "Loading app open ad 1.",
                                        "Loading app open ad 2.", "Loading app open ad.",
                                        "Loading rewarded ad.", "Loading the rewarded interstitial ad."}));
    const auto& units = sdk.settings().ads;
    // Index 3 is the interstitial and index 8 the rewarded interstitial in the order checked
    // above; a change to that order moves these too.
    EXPECT_EQ(net.loads()[3].adUnitId, units.interstitial) << "unit ids come from the settings";
    ASSERT_EQ(net.loads()[8].request.keywords.size(), 1u);
    EXPECT_EQ(net.loads()[8].request.keywords[0], units.rewardedInterstitialKeyword);
    EXPECT_FALSE(m->_bannerView);
}

TEST_F(AdsFixture, ASecondManagerStaysUnregisteredAndLoadsNothing) {
    start();
    size_t loads = net.loads().size();
    auto& second = create();
    // Gives the second manager a frame in which it could register itself or start loading.
    h.frames(1);
    EXPECT_EQ(game::MediationManager::instance.get(), m);
    EXPECT_NE(&second, m);
    EXPECT_EQ(net.loads().size(), loads);
}

struct AppOpen : AdsFixture {};

// The loaded ads count as usable for four hours of wall time, so at five hours the manager treats
// them as not ready and does not raise the cover.
TEST_F(AppOpen, ForegroundFiveHoursAfterTheLastLoadShowsNothing) {
    startLoaded();
    wall->advance(5 * 3600);
    net.notifyAppState(AppState::Foreground);
    EXPECT_EQ(texts(), (std::vector<std::string>{"App State changed to : Foreground",
                                                 "App open ad is not ready yet."}));
    // A show would come one second after the foreground event, so waiting 1.5 s rules out a late
    // one.
    h.run(1.5);
    EXPECT_FALSE(net.showing());
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(AppOpen, SlotTwoIsChosenWhenSlotOneIsEmptyAndShowsOneSecondLater) {
    startLoaded();
    // Empties slot 1, leaving slot 2 as the next candidate.
    m->DestroyAd();
    wall->advance(3 * 3600);  // still inside the four hours
    net.notifyAppState(AppState::Foreground);
    EXPECT_TRUE(logged("Showing app open ad."));
    EXPECT_TRUE(panel->activeSelf());
    h.run(0.9);
    EXPECT_FALSE(net.showing());
    // 0.9 + 0.2 = 1.1 s, just past the one-second delay.
    h.run(0.2);
    ASSERT_TRUE(net.showing());
    EXPECT_EQ(net.overlay().adUnitId, sdk.settings().ads.appOpen2);
    EXPECT_FALSE(panel->activeSelf()) << "slot 2 drops the cover when it opens";
    h.world.log().clear();
    // Closing reloads slot 2 alone; the emptied slot 1 is not requested again here.
    net.close();
    EXPECT_EQ(texts(), (std::vector<std::string>{"App open ad full screen content closed.",
                                                 "Destroying app open ad.", "Loading app open ad 2."}));
}

TEST_F(AppOpen, BackgroundOnlyLogs) {
    startLoaded();
    net.notifyAppState(AppState::Background);
    h.run(1.5);
    EXPECT_EQ(texts(), std::vector<std::string>{"App State changed to : Background"});
    EXPECT_FALSE(net.showing());
}

TEST_F(AppOpen, CoverIsDroppedWhenTheAdFailsToOpen) {
    startLoaded();
    // Set after loading, so the ad is ready and the failure comes at the moment of showing, when
    // the cover is already up.
    net.config.failShows = true;
    net.notifyAppState(AppState::Foreground);
    EXPECT_TRUE(panel->activeSelf());
    h.run(1.1);
    EXPECT_TRUE(
        logged("App open ad failed to open full screen content with error : "
               "Code: 7, Message: The test network refused to show the ad."));
    EXPECT_FALSE(panel->activeSelf()) << "a cover left up would hide the game";
}

// The slot is chosen at the foreground event but shown a second later. If it is emptied in
// between, the manager does not turn to slots 2 and 3, although they are loaded; it just removes
// the cover.
TEST_F(AppOpen, CoverIsDroppedWhenTheChosenSlotIsEmptiedDuringTheDelay) {
    startLoaded();
    net.notifyAppState(AppState::Foreground);
    m->DestroyAd();
    h.run(1.1);
    EXPECT_FALSE(net.showing());
    EXPECT_FALSE(panel->activeSelf());
}

// The expiry time is shared by the slots. Slot 1 alone would expire at hour 4, but slot 3's load
// at hour 3 moves the limit to hour 7, so slot 1 still shows at hour 6.
TEST_F(AppOpen, EveryLoadExtendsTheSharedWindow) {
    startLoaded();
    wall->advance(3 * 3600);
    m->RequestAppOpenAd_3();
    settle();
    wall->advance(3 * 3600);  // six hours after slot 1's load, three after slot 3's
    net.notifyAppState(AppState::Foreground);
    h.run(1.1);
    ASSERT_TRUE(net.showing());
    EXPECT_EQ(net.overlay().adUnitId, sdk.settings().ads.appOpen1) << "slot 1 rides on slot 3's window";
}

// The subscription must end with the manager, or the network would call into a destroyed object.
TEST_F(AdsFixture, TheAppStateSubscriptionEndsWithTheManager) {
    startLoaded();
    h.world.destroy(m->gameObject());
    // One frame lets the destruction take effect before the event is sent.
    h.frames(1);
    h.world.log().clear();
    net.notifyAppState(AppState::Foreground);
    EXPECT_TRUE(lines().empty());
}

}  // namespace

namespace {

// A rewarded ad whose network reports the reward from a thread of its own, as phone SDKs do.
struct Off_Thread_Reward_Ad : pf::sdk::FullScreenAd {
    AdFormat format() const override { return AdFormat::Rewarded; }
    // The ad can be shown once; after that the manager has to treat it as unusable.
    bool canShowAd() const override { return !shown; }
    void show() override {}
    void show(std::function<void(const pf::sdk::Reward&)> onReward) override {
        shown = true;
        raiseEvent(onAdFullScreenContentOpened);
        // Joining before show() returns keeps the captured references valid and makes shown and
        // reporter readable by the test without a lock. The reward has therefore been reported by
        // the time the caller continues.
        std::thread([&] {
            reporter = std::this_thread::get_id();
            onReward(pf::sdk::Reward{"coins", 1});
        }).join();
    }
    void destroy() override {}
    std::string responseInfo() const override { return "off-thread test ad"; }
    bool shown = false;
    std::thread::id reporter;
};

// Answers rewarded loads immediately, inside load(), and leaves the other formats to the base
// class with its usual delay.
struct Off_Thread_Network : pf::sdk::TestAdsNetwork {
    using TestAdsNetwork::TestAdsNetwork;
    // One ad object serves all rewarded loads, so a reload after the show hands back an ad that is
    // already used up.
    std::shared_ptr<Off_Thread_Reward_Ad> ad = std::make_shared<Off_Thread_Reward_Ad>();
    void load(AdFormat format, const std::string& unit, const pf::sdk::AdRequest& request,
              pf::sdk::LoadCallback onDone) override {
        if (format != AdFormat::Rewarded) return TestAdsNetwork::load(format, unit, request, std::move(onDone));
        if (onDone) onDone(ad, std::nullopt);
    }
};

TEST(Rewarded_Off_Thread, ARewardReportedFromAnotherThreadRunsTheActionOnTheMainThreadAfterTheDelay) {
    AdsWorld t;
    auto network = std::make_unique<Off_Thread_Network>(t.h.world);
    // Taken before the move: ownership passes to the SDK, but the network object itself stays
    // where it is.
    Off_Thread_Network& net = *network;
    t.sdk.setAds(std::move(network));  // t.net now names the network it replaced: not used below
    t.start();
    t.h.run(net.config.loadDelay + 0.05);
    int ran = 0;
    std::thread::id ranOn;
    t.m->ShowRewardedAd([&] {
        ++ran;
        ranOn = std::this_thread::get_id();
    });
    ASSERT_TRUE(net.ad->shown);
    EXPECT_NE(net.ad->reporter, std::this_thread::get_id());
    // The reward has already been reported, as show() joins its thread, so a count of 0 shows that
    // the callback did not run the action directly.
    EXPECT_EQ(ran, 0) << "nothing runs on the network's thread";
    t.h.run(0.1);
    EXPECT_EQ(ran, 0) << "the action still waits its 0.15 s";
    // Brings the total to 0.25 s, beyond the delay.
    t.h.run(0.15);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

}  // namespace
