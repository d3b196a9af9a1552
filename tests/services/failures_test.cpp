/*
 * Makes the SDK's services throw, then drives the game's service components to check that each
 * exception tried here ends as an error line in the world's log and does not reach the caller. The
 * first test installs the throwing services before it builds the components, so start-up, ad
 * requests and analytics calls all run against them. The second keeps the fixture's working ad
 * network and throws from the game's own reward callback, then checks that the next reward still
 * runs.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/sdk/Sdk.h"
#include "services/AnalyticsMediator.h"
#include "services/FB_RC_Values_Accessor.h"
#include "services/FirebaseConnection.h"
#include "services/GDPRScript.h"
#include "services/MediationManager.h"
#include "services/MediationNetworkManager.h"
#include "tests/services/AdsFixture.h"

namespace {

// Throws inside the call itself, so no completion callback is ever reached. The text "ads down" is
// what the first test looks for after the name of the failing method.
struct BrokenAds : pf::sdk::AdsNetwork {
    void initialize(std::function<void(const pf::sdk::InitializationStatus&)>) override {
        throw std::runtime_error("ads down");
    }
    void load(pf::sdk::AdFormat, const std::string&, const pf::sdk::AdRequest&,
              pf::sdk::LoadCallback) override {
        throw std::runtime_error("ads down");
    }
    std::shared_ptr<pf::sdk::BannerView> createBanner(const std::string&, pf::sdk::AdSize,
                                                      pf::sdk::AdPosition) override {
        throw std::runtime_error("ads down");
    }
};
// Implements both analytics interfaces, yet the test installs two separate objects because each
// setter takes ownership of its own. The message is "b" from initialize and designEvent and "a"
// from the others, so a log line shows which group threw.
struct BrokenAnalytics : pf::sdk::AnalyticsA, pf::sdk::AnalyticsB {
    void checkAndFixDependencies(std::function<void(pf::sdk::DependencyStatus)>) override {
        throw std::runtime_error("a");
    }
    std::string defaultApp() override { throw std::runtime_error("a"); }
    void setAnalyticsCollectionEnabled(bool) override { throw std::runtime_error("a"); }
    void logEvent(const std::string&, const pf::sdk::EventParams&) override { throw std::runtime_error("a"); }
    void logEvent(const std::string&) override { throw std::runtime_error("a"); }
    void initialize() override { throw std::runtime_error("b"); }
    void designEvent(const std::string&, float) override { throw std::runtime_error("b"); }
};
// The plain queries throw as well as the calls that take a callback, so code that asks for the
// status directly is covered too.
struct BrokenConsent : pf::sdk::ConsentService {
    void update(const pf::sdk::ConsentRequestParameters&,
                std::function<void(std::optional<pf::sdk::ConsentError>)>) override {
        throw std::runtime_error("c");
    }
    bool isConsentFormAvailable() const override { throw std::runtime_error("c"); }
    pf::sdk::ConsentStatus consentStatus() const override { throw std::runtime_error("c"); }
    void loadForm(std::function<void(std::shared_ptr<pf::sdk::ConsentForm>,
                                     std::optional<pf::sdk::ConsentError>)>) override {
        throw std::runtime_error("c");
    }
};
struct BrokenRemote : pf::sdk::RemoteConfig {
    void fetch(std::chrono::seconds, std::function<void(pf::sdk::TaskResult)>) override {
        throw std::runtime_error("r");
    }
    pf::sdk::FetchInfo info() const override { throw std::runtime_error("r"); }
    void activate(std::function<void(pf::sdk::TaskResult)>) override { throw std::runtime_error("r"); }
    pf::sdk::ConfigValue getValue(const std::string&) const override { throw std::runtime_error("r"); }
};

struct Failures : services_test::AdsFixture {
    size_t errors() {
        size_t n = 0;
        // Adds the comparison's bool as 0 or 1, so warnings and plain messages don't count.
        for (auto& l : lines()) n += l.level == pf::LogLevel::Error;
        return n;
    }
};

TEST_F(Failures, AThrowingServiceIsLoggedAndNeverReachesTheCaller) {
    sdk.setAds(std::make_unique<BrokenAds>());
    sdk.setAnalyticsA(std::make_unique<BrokenAnalytics>());
    sdk.setAnalyticsB(std::make_unique<BrokenAnalytics>());
    sdk.setConsent(std::make_unique<BrokenConsent>());
    sdk.setRemoteConfig(std::make_unique<BrokenRemote>());
    // Emptied before the new components are built, because the calls at the end go through these
    // static pointers and must reach the objects made here.
    game::FirebaseConnection::instance.reset();
    game::AnalyticsMediator::instance.reset();
    int ran = 0;
    EXPECT_NO_THROW({
        {
            pf::World::BuildScope scope(h.world);
            auto& o = h.world.createObject("Services");
            m = &o.addComponent<game::MediationManager>();
            o.addComponent<game::AnalyticsMediator>();
            o.addComponent<game::FirebaseConnection>();
            o.addComponent<game::FB_RC_Values_Accessor>();
            o.addComponent<game::GDPRScript>();
            o.addComponent<game::MediationNetworkManager>();
        }
        h.run(2);
        m->ShowRewardedAd([&] { ++ran; });
        m->ShowInteresAd();
        m->RequestBannerView();
        m->Common_HideBanners();
        m->ShowCollapibleBannerOnPeriority_3();
        m->ChangeCollapsibleBannerPosition_1(pf::sdk::AdPosition::Bottom);
        h.run(1);
        game::FirebaseConnection::instance->LevelStarted(1);
        game::AnalyticsMediator::instance->LogGA_Event("LevelStart1", 1);
    });
    // No ad could load, so no reward may be paid.
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(logged("RequestRewardedAd failed: ads down"));
    // A lower bound, not an exact count, so adding a guarded call doesn't break the test.
    EXPECT_GT(errors(), 10u);
}

TEST_F(Failures, AThrowingRewardActionIsLoggedAndTheNextRewardStillWorks) {
    startLoaded();
    // The exception leaves the action later, during h.run(0.2), because rewards are run after a
    // delay.
    m->ShowRewardedAd([] { throw std::runtime_error("boom"); });
    net.watchToEnd();
    EXPECT_NO_THROW(h.run(0.2));
    EXPECT_TRUE(logged("Reward action failed: boom"));
    // The second show needs a newly loaded ad, so the pending load has to complete first.
    settle();
    int ran = 0;
    m->ShowRewardedAd([&] { ++ran; });
    net.watchToEnd();
    h.run(0.2);
    EXPECT_EQ(ran, 1);
}

}  // namespace
