/*
 * Checks what the two analytics wrappers send and log: AnalyticsMediator reports to service B and
 * FirebaseConnection to service A. The fixture clears the static instances and quiets the SDK, and
 * start then puts both on one object and runs half a second for their start-up. Tests read the
 * results from one recorder, where events of both services stand in the order sent.
 */
#include <gtest/gtest.h>

#include "platform/sdk/Sdk.h"
#include "platform/sdk/TestAnalytics.h"
#include "services/AnalyticsMediator.h"
#include "services/FirebaseConnection.h"
#include "tests/support/Harness.h"
#include "tests/support/Quiet_Services.h"

namespace {

using pf::sdk::AnalyticsEvent;

struct Analytics : ::testing::Test {
    testing_support::Harness h;
    pf::sdk::Sdk& sdk = pf::sdk::Sdk::of(h.world);
    game::AnalyticsMediator* ga = nullptr;
    game::FirebaseConnection* fb = nullptr;

    Analytics() {
        // Both instances are static and would otherwise carry over from an earlier test.
        game::AnalyticsMediator::instance.reset();
        game::FirebaseConnection::instance.reset();
        auto s = sdk.settings();
        testing_support::Quiet(s);
        sdk.setSettings(s);
    }
    pf::sdk::TestAnalyticsA& serviceA() { return static_cast<pf::sdk::TestAnalyticsA&>(sdk.analyticsA()); }
    // Kept out of the constructor so that a test can change the service's configuration first.
    void start() {
        auto& o = h.world.createObject("Analytics");
        ga = &o.addComponent<game::AnalyticsMediator>();
        fb = &o.addComponent<game::FirebaseConnection>();
        h.run(0.5);
    }
    const std::vector<AnalyticsEvent>& events() { return sdk.analyticsRecorder().events(); }
};

TEST_F(Analytics, LevelOutcomesReachBothServices) {
    struct Case {
        // The lambdas below capture nothing, so they convert to this plain function pointer.
        void (*op)(game::FirebaseConnection&, int32_t);
        const char* designName;
        const char* eventName;
        const char* print;
        int32_t level;
    };
    const Case cases[] = {
        {[](game::FirebaseConnection& f, int32_t l) { f.LevelStarted(l); }, "LevelStart", "QPJ_LevelStart_V1",
         "Level Started", 0},
        {[](game::FirebaseConnection& f, int32_t l) { f.LevelComplete(l); }, "LevelComplete",
         "QPJ_LevelCleared_V1", "Level Clear", 12},
        {[](game::FirebaseConnection& f, int32_t l) { f.LevelFail(l); }, "LevelFail", "QPJ_LevelFailed_V1",
         "Level Failed", 7},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eventName);
        // Start-up has already sent a login and written to the log. Both are cleared for each case
        // so that the exact counts hold.
        sdk.analyticsRecorder().clear();
        h.world.log().clear();
        // The number is joined without a space. Level 12 gives the event LevelComplete12 with the
        // value 12, the log line Level Clear12 and the parameter text 12; level 0 is covered by
        // the first case.
        const std::string n = std::to_string(c.level);
        ga->LogGA_Event(c.designName + n, float(c.level));
        c.op(*fb, c.level);
        ASSERT_EQ(events().size(), 2u);
        EXPECT_EQ(events()[0].service, "B");
        EXPECT_EQ(events()[0].name, c.designName + n);
        EXPECT_EQ(events()[0].value, float(c.level));
        EXPECT_EQ(events()[1].service, "A");
        EXPECT_EQ(events()[1].name, c.eventName);
        EXPECT_EQ(events()[1].params, (pf::sdk::EventParams{{"IE_Current_Level", n}}));
        // Only one line for the two calls: the text is FirebaseConnection's, and the mediator logs
        // nothing.
        ASSERT_EQ(h.world.log().lines().size(), 1u);
        EXPECT_EQ(h.world.log().lines()[0].text, c.print + n);
    }
}

TEST_F(Analytics, StartUpSendsTheLoginWhenTheServiceIsAvailable) {
    start();
    EXPECT_TRUE(h.world.log().contains("Done_Initialization"));
    EXPECT_EQ(h.world.log().lines()[0].level, pf::LogLevel::Error)
        << "written at error level, as the game always has";
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].name, "login");
    EXPECT_TRUE(events()[0].params.empty());
}

TEST_F(Analytics, UnavailableDependenciesAreLoggedAndLevelEventsStillGoOut) {
    // Has to be set before start, because the status is asked for during start-up.
    serviceA().config.dependencyStatus = pf::sdk::DependencyStatus::UnavailableUpdaterequired;
    start();
    EXPECT_TRUE(events().empty()) << "no login";
    auto& lines = h.world.log().lines();
    // The number of lines is asserted fatally, as the checks that follow index into them.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].level, pf::LogLevel::Error);
    EXPECT_EQ(lines[1].text, "Could not resolve all analytics dependencies: UnavailableUpdaterequired");
    EXPECT_EQ(lines[2].level, pf::LogLevel::Info);
    // A failed start-up holds back only the login; a level event sent afterwards still goes out.
    fb->LevelStarted(3);
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].name, "QPJ_LevelStart_V1");
}

TEST_F(Analytics, DuplicatesFromALaterSceneGoQuietly) {
    start();
    h.world.createObject("Analytics (2)").addComponent<game::AnalyticsMediator>();
    h.world.createObject("Firebase (2)").addComponent<game::FirebaseConnection>();
    // Gives the newcomers the same half second as the first pair, enough for a second login to
    // show if they sent one.
    h.run(0.5);
    EXPECT_EQ(game::AnalyticsMediator::instance.get(), ga);
    EXPECT_EQ(game::FirebaseConnection::instance.get(), fb);
    EXPECT_EQ(h.world.find("Analytics (2)", true), nullptr) << "a second mediator removes its own object";
    EXPECT_EQ(events().size(), 1u) << "one login only";
    EXPECT_EQ(h.world.log().count("Done_Initialization"), 1u);
}

}  // namespace
