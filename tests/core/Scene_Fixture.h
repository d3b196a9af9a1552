#pragma once
// A board scene's spine, headless: hub, sound manager with recorded output, both analytics
// services and (optionally) the ad manager, with PP bound to the harness store.
#include <string>
#include <vector>

#include "core/Game_Controller.h"
#include "core/PP.h"
#include "core/Sound_Manager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/TestAdsNetwork.h"
#include "platform/sdk/TestAnalytics.h"
#include "services/AnalyticsMediator.h"
#include "services/FirebaseConnection.h"
#include "services/MediationManager.h"
#include "tests/support/Harness.h"

namespace spine_test {

struct Services {
    bool ads = true;
    bool analytics = true;
    bool sound = true;
};

struct Scene {
    explicit Scene(Services s = {}) {
        game::PP::bind(h.store);
        pf::World::BuildScope scope(h.world);
        if (s.ads) h.world.createObject("Ads").addComponent<game::MediationManager>();
        if (s.analytics) {
            h.world.createObject("AnalyticsB").addComponent<game::AnalyticsMediator>();
            h.world.createObject("AnalyticsA").addComponent<game::FirebaseConnection>();
        }
        hub = &h.world.createObject("Game_Controller").addComponent<game::Game_Controller>();
        if (s.sound) {
            auto& o = h.world.createObject("Sound_Manager");
            sound = &o.addComponent<game::Sound_Manager>();
            sound->bgSoundSource = &o.createChild("Music").addComponent<pf::AudioSource>();
            sound->effectSource = &o.createChild("Effects").addComponent<pf::AudioSource>();
            sound->Use_Synthesised_Clips();
        }
    }
    ~Scene() { game::PP::unbind(); }

    // Design events (service B) and named events (service A) whose name starts with `prefix`.
    std::vector<pf::sdk::AnalyticsEvent> events(const std::string& prefix) {
        std::vector<pf::sdk::AnalyticsEvent> out;
        for (const auto& e : pf::sdk::Sdk::of(h.world).analyticsRecorder().events())
            if (e.name.rfind(prefix, 0) == 0) out.push_back(e);
        return out;
    }
    std::vector<std::string> sounds() { return h.world.service<pf::Audio>().recording()->oneShots(); }
    // Each call of the ad manager's interstitial show leaves one of these two lines.
    size_t interstitialShows() {
        return h.world.log().count("Showing interstitial ad.") +
               h.world.log().count("Interstitial ad is not ready yet.");
    }

    testing_support::Harness h;
    game::Game_Controller* hub = nullptr;
    game::Sound_Manager* sound = nullptr;
};

}  // namespace spine_test
