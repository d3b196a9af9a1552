#pragma once
// Where game code finds the services: world.service<pf::sdk::Sdk>(). Each service is the
// desktop stand-in unless a phone build (or a test) installs its own first.
#include <functional>
#include <memory>

#include "platform/object/World.h"
#include "platform/sdk/AdsNetwork.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Consent.h"
#include "platform/sdk/RemoteConfig.h"
#include "platform/sdk/ServiceSettings.h"

namespace pf::sdk {

class TestAdsNetwork;
class TestConsent;
class TestAnalyticsA;
class TestAnalyticsB;
class TestRemoteConfig;
class AnalyticsRecorder;

class Sdk : public Service {
public:
    explicit Sdk(World& world);
    ~Sdk() override;
    static Sdk& of(World& w) { return w.service<Sdk>(); }

    const ServiceSettings& settings() const { return settings_; }
    void setSettings(ServiceSettings s) { settings_ = std::move(s); }

    AdsNetwork& ads();
    ConsentService& consent();
    AnalyticsA& analyticsA();
    AnalyticsB& analyticsB();
    RemoteConfig& remoteConfig();

    void setAds(std::unique_ptr<AdsNetwork> s) { ads_ = std::move(s); }
    void setConsent(std::unique_ptr<ConsentService> s) { consent_ = std::move(s); }
    void setAnalyticsA(std::unique_ptr<AnalyticsA> s) { analyticsA_ = std::move(s); }
    void setAnalyticsB(std::unique_ptr<AnalyticsB> s) { analyticsB_ = std::move(s); }
    void setRemoteConfig(std::unique_ptr<RemoteConfig> s) { remoteConfig_ = std::move(s); }

    // The stand-ins, for tests and the headless driver: null when a real service is installed.
    TestAdsNetwork* testAds();
    TestConsent* testConsent();
    TestRemoteConfig* testRemoteConfig();
    // Every analytics event of both stand-ins, in order.
    AnalyticsRecorder& analyticsRecorder();

private:
    World& world_;
    ServiceSettings settings_;
    std::unique_ptr<AnalyticsRecorder> recorder_;
    std::unique_ptr<AdsNetwork> ads_;
    std::unique_ptr<ConsentService> consent_;
    std::unique_ptr<AnalyticsA> analyticsA_;
    std::unique_ptr<AnalyticsB> analyticsB_;
    std::unique_ptr<RemoteConfig> remoteConfig_;
};

}  // namespace pf::sdk
