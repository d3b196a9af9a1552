/*
 * Exercises the test implementations of the ad, analytics, remote configuration and consent
 * services, mostly through the Sdk object that belongs to a Harness world. Requests return at once
 * and their answers come through callbacks, so a test asks, advances the harness, and then looks
 * at the result. Answers pass through the world's main-thread queue, which is why both elapsed
 * time and a further frame matter. Files go into a folder of their own for each test, and consent
 * answers are kept in the world's store.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/sdk/Sdk.h"
#include "platform/sdk/TestAdsNetwork.h"
#include "platform/sdk/TestAnalytics.h"
#include "platform/sdk/TestConsent.h"
#include "platform/sdk/TestRemoteConfig.h"
#include "tests/support/Harness.h"

namespace {

namespace fs = std::filesystem;
using namespace pf::sdk;

// Must be called from inside a running test, because current_test_info() is null elsewhere.
// Leftovers of an earlier run under the same name are deleted first; the calling test removes the
// folder when it is done.
fs::path tempDir() {
    auto d = fs::temp_directory_path() / ("stackisles_sdk_" + std::to_string(::getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

struct Net : ::testing::Test {
    testing_support::Harness h;
    // Members are initialised in declaration order, so h has to stay above this reference, which
    // is taken from its world.
    TestAdsNetwork& net = *Sdk::of(h.world).testAds();
    std::shared_ptr<FullScreenAd> loadOne(AdFormat f) {
        std::shared_ptr<FullScreenAd> out;
        net.load(f, "unit", {}, [&](std::shared_ptr<FullScreenAd> ad, std::optional<AdError>) { out = ad; });
        // Running slightly past the delay leaves time for the answer to be delivered. The callback
        // writes to a local variable by reference, so it has to come before this method returns; a
        // load without an ad gives null.
        h.run(net.config.loadDelay + 0.05);
        return out;
    }
};

TEST_F(Net, LoadsAnswerAfterTheDelayWithTheConfiguredOutcome) {
    struct Case {
        LoadOutcome outcome;
        bool ad;
        bool error;
    };
    // Empty is the odd one: the callback comes with neither an ad nor an error, so a caller cannot
    // take a missing error as proof of an ad.
    for (Case c : {Case{LoadOutcome::Fill, true, false}, Case{LoadOutcome::Fail, false, true},
                   Case{LoadOutcome::NoFill, false, true}, Case{LoadOutcome::Empty, false, false}}) {
        SCOPED_TRACE(int(c.outcome));
        net.config.outcome = c.outcome;
        bool answered = false, gotAd = false, gotError = false;
        net.load(AdFormat::Interstitial, "unit", {},
                 [&](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> e) {
                     answered = true;
                     gotAd = bool(ad);
                     gotError = bool(e);
                 });
        // Stops 0.1 s short of the delay, where nothing may have arrived; the next run ends 0.1 s
        // past it, where the answer must be in.
        h.run(net.config.loadDelay - 0.1);
        EXPECT_FALSE(answered);
        h.run(0.2);
        EXPECT_TRUE(answered);
        EXPECT_EQ(gotAd, c.ad);
        EXPECT_EQ(gotError, c.error);
    }
}

// A network reports from its own side: the answer is handed to the main thread and arrives at
// the start of the frame after its delay ran out, never inside the timer that stands for the
// network. Every stand-in answers the same way.
TEST(StandInAnswers, ArriveThroughTheMainThreadQueueTheFrameAfterTheirDelay) {
    struct Case {
        const char* what;
        // Asks, and hands back whatever must stay alive for the answer to come.
        std::function<std::shared_ptr<void>(pf::World&, bool&)> ask;
    } cases[] = {
        {"ads: initialise",
         [](pf::World& w, bool& done) {
             Sdk::of(w).testAds()->initialize([&done](const InitializationStatus&) { done = true; });
             return nullptr;
         }},
        {"ads: full-screen load",
         [](pf::World& w, bool& done) {
             Sdk::of(w).ads().load(AdFormat::Rewarded, "unit", {},
                                   [&done](std::shared_ptr<FullScreenAd>, std::optional<AdError>) { done = true; });
             return nullptr;
         }},
        {"ads: banner load",
         [](pf::World& w, bool& done) {
             auto view = Sdk::of(w).ads().createBanner("unit", AdSize::banner(), AdPosition::Top);
             // A banner reports through its event and not through a callback given to the load, so
             // the subscription is made before loadAd. The view is returned to keep it alive until
             // the answer comes.
             view->onBannerAdLoaded.subscribe(nullptr, [&done] { done = true; });
             view->loadAd({});
             return view;
         }},
        {"consent: update",
         [](pf::World& w, bool& done) {
             Sdk::of(w).consent().update({}, [&done](std::optional<ConsentError>) { done = true; });
             return nullptr;
         }},
        {"remote tuning: activate",
         [](pf::World& w, bool& done) {
             Sdk::of(w).remoteConfig().activate([&done](TaskResult) { done = true; });
             return nullptr;
         }},
        {"analytics: dependency check",
         [](pf::World& w, bool& done) {
             Sdk::of(w).analyticsA().checkAndFixDependencies([&done](DependencyStatus) { done = true; });
             return nullptr;
         }},
    };
    for (auto& c : cases) {
        testing_support::Harness h;
        bool done = false;
        auto keep = c.ask(h.world, done);
        // Step until the network has handed its answer over.
        int frames = 0;
        // The frame limit keeps a service that does not answer from hanging the test; the check on
        // pending() after the loop then fails.
        while (h.world.mainThread().pending() == 0 && frames < 600) {
            h.frames(1);
            ++frames;
            // Checked after every step, including the one that queues the answer, so a callback
            // run directly from the timer is caught in that same frame.
            ASSERT_FALSE(done) << c.what << ": answered inside the network's own timer";
        }
        ASSERT_EQ(h.world.mainThread().pending(), 1u) << c.what;
        h.frames(1);
        EXPECT_TRUE(done) << c.what;
    }
}

TEST(StandInAnswers, AnAnswerHandedOverAfterTheNetworkWentAwayIsDropped) {
    bool answered = false;
    {
        testing_support::Harness own;
        // This network is owned by the test and not by the Sdk, so it can be destroyed while the
        // world and its queue live on.
        auto net = std::make_unique<TestAdsNetwork>(own.world);
        net->load(AdFormat::Interstitial, "unit", {},
                  [&](std::shared_ptr<FullScreenAd>, std::optional<AdError>) { answered = true; });
        while (own.world.mainThread().pending() == 0) own.frames(1);
        // The answer is already queued here but not yet run. The two frames that follow drain the
        // queue, and the callback must still not be called.
        net.reset();
        own.frames(2);
    }
    EXPECT_FALSE(answered);
}

TEST_F(Net, AnEmptyAdUnitIdFailsToLoad) {
    std::optional<AdError> err;
    // The failure is delivered through the callback like other answers; err would stay empty if
    // the request were silently dropped.
    net.load(AdFormat::Rewarded, "", {}, [&](auto, std::optional<AdError> e) { err = e; });
    h.run(2);
    ASSERT_TRUE(err);
    EXPECT_EQ(err->toString(), "Code: 1, Message: Invalid ad unit id.");
}

// The card counts down from 5 s: after 2 s about 3 s are left, and after 5.05 s in all the reward
// has been paid once. Earning the reward does not close the card. close() does that and raises the
// closed event, and it returns false when nothing is showing.
TEST_F(Net, RewardedCardCountsDownAndPaysOnlyAtTheEnd) {
    auto ad = loadOne(AdFormat::Rewarded);
    ASSERT_TRUE(ad);
    int rewards = 0, closed = 0;
    ad->onAdFullScreenContentClosed.subscribe({}, [&] { ++closed; });
    ad->show([&](const Reward&) { ++rewards; });
    EXPECT_FALSE(ad->canShowAd()) << "an ad shows once";
    auto card = net.overlay();
    EXPECT_TRUE(card.visible);
    EXPECT_EQ(card.title, "Test ad");
    EXPECT_TRUE(card.rewarded);
    EXPECT_NEAR(card.secondsLeft, 5.0, 1e-9);
    h.run(2);
    EXPECT_NEAR(net.overlay().secondsLeft, 3.0, 0.02);
    h.run(3.05);
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(net.overlay().rewardEarned);
    EXPECT_TRUE(net.overlay().visible) << "the card waits for its close button";
    net.close();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(net.overlay().visible);
    EXPECT_FALSE(net.close());
}

TEST_F(Net, ShowsThatCannotHappenReportFailedToOpen) {
    auto a = loadOne(AdFormat::Interstitial);
    auto b = loadOne(AdFormat::Interstitial);
    std::vector<std::string> failures;
    for (auto& ad : {a, b})
        ad->onAdFullScreenContentFailed.subscribe({},
                                                  [&](const AdError& e) { failures.push_back(e.message); });
    a->show();
    b->show();  // a is still up
    // Takes a down, so the next failure can only come from a having been used and not from an ad
    // still being up.
    net.close();
    a->show();  // already used
    b->destroy();
    b->show();
    EXPECT_EQ(failures,
              (std::vector<std::string>{"Another full screen ad is showing.",
                                        "The ad has already been shown.", "The ad has been destroyed."}));
}

// A strip needs a loaded ad and a view that is neither hidden nor destroyed. The view is shown
// again before destroy(), so that the empty list afterwards is due to the destruction and not to
// the earlier hide().
TEST_F(Net, BannersAreStripsOnlyWhileShownWithAnAd) {
    auto v = net.createBanner("b1", AdSize::banner(), AdPosition::Bottom);
    EXPECT_TRUE(net.visibleBanners().empty()) << "nothing loaded yet";
    v->loadAd({});
    h.run(2);
    auto strips = net.visibleBanners();
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_EQ(strips[0].position, AdPosition::Bottom);
    EXPECT_NE(strips[0].label.find("Test ad"), std::string::npos);
    v->hide();
    EXPECT_TRUE(net.visibleBanners().empty());
    v->show();
    v->destroy();
    EXPECT_TRUE(net.visibleBanners().empty());

    auto w = net.createBanner("b2", AdSize::banner(), AdPosition::Top);
    int loaded = 0;
    w->onBannerAdLoaded.subscribe({}, [&] { ++loaded; });
    w->loadAd({});
    // Destroyed while the load is still under way, so the answer falls due after the view has
    // gone.
    w->destroy();
    h.run(2);
    EXPECT_EQ(loaded, 0) << "a destroyed view's load lands nowhere";
}

TEST_F(Net, AppStateNotificationsReachSubscribersUntilTheyLeave) {
    std::vector<AppState> seen;
    auto token = net.appStateChanged().subscribe({}, [&](AppState s) { seen.push_back(s); });
    net.notifyAppState(AppState::Background);
    net.appStateChanged().unsubscribe(token);
    net.notifyAppState(AppState::Foreground);
    // Only the first notification is seen, since the token ends the subscription before the second
    // is sent.
    EXPECT_EQ(seen, std::vector<AppState>{AppState::Background});
}

TEST(AnalyticsFile, EachEventIsOneJsonLineAndAnUnwritablePathKeepsEventsInMemory) {
    testing_support::Harness h;
    auto dir = tempDir();
    auto& sdk = Sdk::of(h.world);
    auto s = sdk.settings();
    s.analyticsPath = (dir / "sub" / "events.jsonl").string();
    sdk.setSettings(s);
    // The quote inside the value checks that text is escaped when the line is written.
    sdk.analyticsA().logEvent("QPJ_LevelStart_V1", {{"IE_Current_Level", "3"}, {"b", "x\"y"}});
    sdk.analyticsB().designEvent("LevelStart3", 3.0f);
    std::ifstream in(dir / "sub" / "events.jsonl");
    std::string l1, l2, l3;
    std::getline(in, l1);
    std::getline(in, l2);
    // Two events give exactly two lines. The file is read while the Sdk is still alive, so events
    // must reach it without waiting for shutdown.
    EXPECT_FALSE(std::getline(in, l3));
    auto a = nlohmann::json::parse(l1);
    EXPECT_EQ(a["service"], "A");
    EXPECT_EQ(a["name"], "QPJ_LevelStart_V1");
    EXPECT_EQ(a["params"]["b"], "x\"y");
    EXPECT_TRUE(a["time"].is_number());
    // Searches the raw text because nlohmann::json sorts keys when parsing, which would hide the
    // written order. If another parameter came first, the left search would give npos and the two
    // would differ.
    EXPECT_EQ(l1.find("\"params\":{\"IE_Current_Level\""), l1.find("\"params\""));
    auto b = nlohmann::json::parse(l2);
    EXPECT_EQ(b["service"], "B");
    EXPECT_EQ(b["value"], 3.0);
    EXPECT_FALSE(b.contains("params"));

    s.analyticsPath =
        (dir / "sub" / "events.jsonl" / "cannot").string();  // a file stands where a folder should
    sdk.setSettings(s);
    sdk.analyticsB().designEvent("x", 1);
    sdk.analyticsB().designEvent("y", 2);
    // Two events from the first path plus two from the unwritable one: the recorder keeps them
    // across the change of settings, whether or not they reach a file.
    EXPECT_EQ(sdk.analyticsRecorder().events().size(), 4u);
    size_t warnings = 0;
    // The comparison adds 1 for each warning, so two failed writes must leave a single line.
    for (auto& line : h.world.log().lines()) warnings += line.level == pf::LogLevel::Warning;
    EXPECT_EQ(warnings, 1u) << "reported once";
    fs::remove_all(dir);
}

TEST(RemoteValues, ReadAsSixtyFourBitIntegers) {
    struct Case {
        const char* raw;
        int64_t expected;
    };
    // 4294967301 is 2^32 + 5 and would come out as 5 if cut to 32 bits. Fractions are truncated
    // and surrounding blanks ignored; text that is not a number, or a number too large for the
    // type such as 1e30, gives 0.
    const Case cases[] = {{"5", 5},    {" 42 ", 42}, {"-7", -7}, {"4294967301", 4294967301LL},
                          {"3.9", 3},  {"abc", 0},   {"", 0},    {"9223372036854775807", INT64_MAX},
                          {"1e30", 0}, {"true", 0}};
    for (auto& c : cases) EXPECT_EQ(ConfigValue(c.raw).longValue(), c.expected) << c.raw;
    EXPECT_EQ(ConfigValue().longValue(), 0);
}

TEST(RemoteFile, AMalformedFileIsAFailedFetchNamingTheFile) {
    testing_support::Harness h;
    auto dir = tempDir();
    auto& rc = *Sdk::of(h.world).testRemoteConfig();
    rc.config.path = (dir / "rc.json").string();
    // This is valid JSON but an array, so the fetch must fail on the shape of the content and not
    // on its syntax.
    std::ofstream(dir / "rc.json") << "[1, 2]";
    TaskResult got;
    rc.fetch(std::chrono::seconds(0), [&](TaskResult r) { got = r; });
    h.run(1);
    EXPECT_TRUE(got.isFaulted);
    EXPECT_EQ(rc.info().lastFetchStatus, LastFetchStatus::Failure);
    ASSERT_FALSE(h.world.log().lines().empty());
    EXPECT_NE(h.world.log().lines().back().text.find(rc.config.path), std::string::npos);
    fs::remove_all(dir);
}

TEST(RemoteFile, FetchedValuesApplyOnlyAfterActivation) {
    testing_support::Harness h;
    auto dir = tempDir();
    auto& rc = *Sdk::of(h.world).testRemoteConfig();
    rc.config.path = (dir / "rc.json").string();
    std::ofstream(dir / "rc.json") << R"({"k": 12})";
    rc.fetch(std::chrono::seconds(0), [](TaskResult) {});
    h.run(1);
    // The fetch has finished, yet the key still reads as 0, the value of an absent entry. Fetching
    // and activating are separate steps, and 12 appears after the second.
    EXPECT_EQ(rc.getValue("k").longValue(), 0);
    rc.activate([](TaskResult) {});
    h.run(1);
    EXPECT_EQ(rc.getValue("k").longValue(), 12);
    fs::remove_all(dir);
}

// The calls build on each other: update finds that consent is required, loadForm then supplies the
// form, and show opens the dialog that decline() answers. Declining also dismisses the form
// without an error.
TEST(ConsentStandIn, TheAnswerIsKeptInTheSaveStore) {
    testing_support::Harness h;
    auto& c = *Sdk::of(h.world).testConsent();
    EXPECT_EQ(c.consentStatus(), ConsentStatus::Unknown);
    std::shared_ptr<ConsentForm> form;
    c.update({}, [](auto) {});
    h.run(1);
    EXPECT_EQ(c.consentStatus(), ConsentStatus::Required);
    c.loadForm([&](std::shared_ptr<ConsentForm> f, auto) { form = f; });
    h.run(1);
    ASSERT_TRUE(form);
    bool dismissed = false;
    form->show([&](std::optional<ConsentError> e) { dismissed = !e; });
    EXPECT_TRUE(c.dialog().visible);
    EXPECT_TRUE(c.decline());
    EXPECT_TRUE(dismissed);
    EXPECT_FALSE(c.decline()) << "the dialog is gone";

    TestConsent again(h.world);  // a later run over the same store
    // Obtained means that the question was answered, not that the user agreed: the stored choice
    // is 0 for the refusal. The fallback of -1 tells that 0 apart from a missing entry.
    EXPECT_EQ(again.consentStatus(), ConsentStatus::Obtained);
    EXPECT_EQ(h.world.store().getInt(TestConsent::kChoiceKey, -1), 0);
}

// The debug geography counts only if the device's own id is in the list. A list naming another
// device leaves the status at Required, and so does Disabled even for a listed device.
TEST(ConsentStandIn, DebugGeographyAppliesOnlyToAListedDevice) {
    struct Case {
        std::vector<std::string> listed;
        DebugGeography geography;
        ConsentStatus expected;
    };
    const std::string me = "0123456789ABCDEF0123456789ABCDEF";
    const Case cases[] = {
        {{me}, DebugGeography::NotEEA, ConsentStatus::NotRequired},
        {{"FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"}, DebugGeography::NotEEA, ConsentStatus::Required},
        {{me}, DebugGeography::Disabled, ConsentStatus::Required}};
    for (auto& cs : cases) {
        // A new world for each row starts with its own consent state, so the status of one row
        // cannot carry over into the next.
        testing_support::Harness h;
        auto& c = *Sdk::of(h.world).testConsent();
        c.config.deviceHashedId = me;
        ConsentRequestParameters p;
        p.debug = {cs.geography, cs.listed};
        c.update(p, [](auto) {});
        h.run(1);
        EXPECT_EQ(c.consentStatus(), cs.expected);
    }
}

}  // namespace
