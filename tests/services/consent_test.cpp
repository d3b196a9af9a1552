/*
 * Runs GDPRScript's consent flow against the test consent service, and MediationNetworkManager's
 * start-up against the test ad network. The flow updates the consent information, loads a form and
 * shows it if consent is required; after the form is dismissed it loads a fresh one. Tests set the
 * configuration or the stored status first, then create the component and compare the forms loaded
 * and shown with the log. Tests that loop over rows build a new Harness per row, so no answer
 * carries over.
 */
#include <gtest/gtest.h>

#include "platform/sdk/Sdk.h"
#include "platform/sdk/TestAdsNetwork.h"
#include "platform/sdk/TestConsent.h"
#include "services/GDPRScript.h"
#include "services/MediationNetworkManager.h"
#include "tests/support/Harness.h"

namespace {

using pf::sdk::ConsentStatus;
using pf::sdk::DebugGeography;

struct Consent : ::testing::Test {
    testing_support::Harness h;
    pf::sdk::Sdk& sdk = pf::sdk::Sdk::of(h.world);
    // The one second covers both the update and the form load. Configuration and stored values
    // have to be in place before this call.
    void start() {
        h.world.createObject("GDPR").addComponent<game::GDPRScript>();
        h.run(1);
    }
    pf::sdk::TestConsent& consent() { return *sdk.testConsent(); }
};

TEST_F(Consent, RequiredConsentShowsTheFormAndTheFreshFormIsNotShownOnceObtained) {
    start();
    ASSERT_TRUE(consent().dialog().visible);
    EXPECT_EQ(consent().formsShown(), 1);
    // Answers the open dialog directly on the service, with no button involved.
    EXPECT_TRUE(consent().consent());
    h.run(1);
    // The second form is loaded but not shown, because the status is obtained by then.
    EXPECT_EQ(consent().formsLoaded(), 2) << "a fresh form is loaded after the first is dismissed";
    EXPECT_EQ(consent().formsShown(), 1);
    EXPECT_FALSE(consent().dialog().visible);
    // The status is kept in the world's store, where the next test puts it by hand to stand for an
    // earlier run.
    EXPECT_EQ(h.world.store().getInt(pf::sdk::TestConsent::kStatusKey), int(ConsentStatus::Obtained));
    EXPECT_EQ(h.world.store().getInt(pf::sdk::TestConsent::kChoiceKey, -1), 1);
}

TEST_F(Consent, AnAnswerFromAnEarlierRunIsNotAskedAgain) {
    h.world.store().setInt(pf::sdk::TestConsent::kStatusKey, int(ConsentStatus::Obtained));
    start();
    // A known answer does not skip the load; it only keeps the form from being shown.
    EXPECT_EQ(consent().formsLoaded(), 1);
    EXPECT_EQ(consent().formsShown(), 0);
}

TEST_F(Consent, EachFailingStepLogsOneLineAndEndsTheFlow) {
    // The loaded and shown columns tell how far the flow got: only the row whose show step fails
    // reaches a loaded form.
    struct Case {
        const char* name;
        void (*setup)(pf::sdk::TestConsentConfig&);
        int loaded, shown;
    };
    const Case cases[] = {
        {"update fails", [](auto& c) { c.failUpdate = true; }, 0, 0},
        {"no form available", [](auto& c) { c.formAvailable = false; }, 0, 0},
        {"form load fails", [](auto& c) { c.failLoad = true; }, 0, 0},
        {"form show fails", [](auto& c) { c.failShow = true; }, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::Harness hh;
        auto& s = pf::sdk::Sdk::of(hh.world);
        c.setup(s.testConsent()->config);
        hh.world.createObject("GDPR").addComponent<game::GDPRScript>();
        hh.run(2);
        size_t errors = 0;
        // Adds 1 for a line at error level and 0 for any other.
        for (auto& l : hh.world.log().lines()) errors += l.level == pf::LogLevel::Error;
        // Having no form available is a normal outcome and writes no error; the three real
        // failures write one each.
        EXPECT_EQ(errors, std::string(c.name) == "no form available" ? 0u : 1u);
        EXPECT_EQ(s.testConsent()->formsLoaded(), c.loaded);
        EXPECT_EQ(s.testConsent()->formsShown(), c.shown);
    }
}

TEST_F(Consent, NotRequiredKeepsTheFormWithoutShowingIt) {
    consent().config.region = DebugGeography::NotEEA;
    start();
    EXPECT_EQ(consent().formsLoaded(), 1);
    EXPECT_EQ(consent().formsShown(), 0);
}

TEST_F(Consent, TestGeographyAndDeviceAreSentOnlyWithTheDebugSetting) {
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        testing_support::Harness hh;
        auto& s = pf::sdk::Sdk::of(hh.world);
        auto settings = s.settings();
        settings.debug = debug;
        // The id is set in both passes, so the debug flag alone decides whether it is sent.
        settings.consentTestDeviceId = "0123456789ABCDEF0123456789ABCDEF";
        s.setSettings(settings);
        hh.world.createObject("GDPR").addComponent<game::GDPRScript>();
        // A short run is enough, since only the request is examined and not its answer.
        hh.run(0.1);
        const auto& req = s.testConsent()->lastRequest();
        EXPECT_FALSE(req.tagForUnderAgeOfConsent);
        EXPECT_EQ(req.debug.geography, debug ? DebugGeography::EEA : DebugGeography::Disabled);
        EXPECT_EQ(req.debug.testDeviceHashedIds, debug
                                                     ? std::vector<std::string>{settings.consentTestDeviceId}
                                                     : std::vector<std::string>{});
    }
}

TEST(AdsStartUp, LogsEachAdapterInTheNetworksOrder) {
    testing_support::Harness h;
    auto& net = *pf::sdk::Sdk::of(h.world).testAds();
    // The third adapter's state is neither Ready nor NotReady, and it gets no line: three adapters
    // give two lines.
    net.config.adapters = {{"Alpha", pf::sdk::AdapterState::Ready},
                           {"Beta", pf::sdk::AdapterState::NotReady},
                           {"Gamma", pf::sdk::AdapterState(7)}};
    h.world.createObject("Net").addComponent<game::MediationNetworkManager>();
    h.run(1);
    std::vector<std::string> lines;
    for (auto& l : h.world.log().lines()) lines.push_back(l.text);
    // Compares the whole log, so an extra line or a different order would fail as well.
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Adapter: Alpha is initialized.", "Adapter: Beta not ready."}));
}

}  // namespace
