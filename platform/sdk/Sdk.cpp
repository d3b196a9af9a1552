#include "platform/sdk/Sdk.h"

#include "platform/sdk/TestAdsNetwork.h"
#include "platform/sdk/TestAnalytics.h"
#include "platform/sdk/TestConsent.h"
#include "platform/sdk/TestRemoteConfig.h"

namespace pf::sdk {

Sdk::Sdk(World& world) : world_(world) {}

// The header only forward-declares AnalyticsRecorder, and unique_ptr needs the complete type to
// delete it.
Sdk::~Sdk() = default;

AnalyticsRecorder& Sdk::analyticsRecorder() {
    if (!recorder_)
        recorder_ = std::make_unique<AnalyticsRecorder>(world_, [this] {
            // An empty path is passed on as empty; resolveDataPath would turn it into the data
            // folder.
            return settings_.analyticsPath.empty() ? std::string() : resolveDataPath(settings_.analyticsPath);
        });
    return *recorder_;
}

AdsNetwork& Sdk::ads() {
    if (!ads_) ads_ = std::make_unique<TestAdsNetwork>(world_);
    return *ads_;
}
ConsentService& Sdk::consent() {
    if (!consent_) {
        // The id is copied once, so call setSettings before the first consent().
        auto c = std::make_unique<TestConsent>(world_);
        // The desktop counts as the configured test device.
        c->config.deviceHashedId = settings_.consentTestDeviceId;
        consent_ = std::move(c);
    }
    return *consent_;
}
AnalyticsA& Sdk::analyticsA() {
    if (!analyticsA_) analyticsA_ = std::make_unique<TestAnalyticsA>(world_, analyticsRecorder());
    return *analyticsA_;
}
AnalyticsB& Sdk::analyticsB() {
    if (!analyticsB_) analyticsB_ = std::make_unique<TestAnalyticsB>(world_, analyticsRecorder());
    return *analyticsB_;
}
RemoteConfig& Sdk::remoteConfig() {
    if (!remoteConfig_) remoteConfig_ = std::make_unique<TestRemoteConfig>(world_);
    return *remoteConfig_;
}

TestAdsNetwork* Sdk::testAds() {
    return dynamic_cast<TestAdsNetwork*>(&ads());
}
TestConsent* Sdk::testConsent() {
    return dynamic_cast<TestConsent*>(&consent());
}
TestRemoteConfig* Sdk::testRemoteConfig() {
    return dynamic_cast<TestRemoteConfig*>(&remoteConfig());
}

}  // namespace pf::sdk
