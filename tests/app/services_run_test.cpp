// The services as a whole run meets them: made by the splash, reached by the level flow, shown
// by the stand-ins and listed in the dump.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Session.h"
#include "app/State_Dump.h"
#include "core/Fruits_Images.h"
#include "core/Game_Controller.h"
#include "core/PP.h"
#include "platform/content/Content.h"
#include "platform/render/DesktopLoop.h"
#include "art/Game_Pictures.h"
#include "platform/picture/PictureLibrary.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/TestAdsNetwork.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "scenes/Board_Content.h"
#include "scenes/Service_Overlays.h"
#include "services/MediationManager.h"
#include "tests/support/Temp_Content.h"
#include "tests/support/game/Headless_Game.h"
#include "tests/support/Quiet_Services.h"

namespace {

using nlohmann::ordered_json;
using game::Standard_Content;

// A session from the splash, with analytics in memory and a remote tuning file of its own.
struct Services_Run {
    testing_support::Temp_Content data;
    std::unique_ptr<game::Session> session;

    explicit Services_Run(int startScene = game::Scene_Index::Splash) {
        game::Session::Setup setup;
        setup.store = std::make_shared<pf::MemoryStore>();
        setup.content = Standard_Content();
        setup.seed = 3;
        setup.startScene = startScene;
        testing_support::Quiet(setup.services);
        setup.services.remoteConfigPath =
            data.write("remote_config.json", R"({"_LevelsIntervalForNewChip": 7})");
        session = std::make_unique<game::Session>(std::move(setup));
    }
    pf::World& world() { return session->world(); }
    void Seconds(double s) { session->frames(int64_t(s * 60.0 + 0.5)); }
};

// The events whose name is one of these, in order, as "service:name".
std::vector<std::string> Level_Events(const ordered_json& analytics) {
    std::vector<std::string> out;
    for (const auto& e : analytics) {
        const std::string name = e["name"];
        if (name.rfind("QPJ_", 0) == 0 || name.rfind("Level", 0) == 0)
            out.push_back(e["service"].get<std::string>() + ":" + name);
    }
    return out;
}

TEST(ServicesRun, ALevelPassAfterTheSplashReachesBothAnalyticsAndShowsTheInterstitialHalfASecondLater) {
    Services_Run run;
    run.Seconds(3.5);  // the splash's bar, then the island screen
    ASSERT_EQ(run.world().activeSceneIndex(), game::Scene_Index::Islands);
    pf::Object* play = run.world().find("Button_PlayLevel");
    ASSERT_NE(play, nullptr);
    play->getComponent<pf::Button>()->click();
    run.Seconds(0.1);
    ASSERT_EQ(run.world().activeSceneIndex(), game::Scene_Index::Board);
    ASSERT_TRUE(game::Game_Controller::instance);
    // The remote tuning ran behind the splash.
    EXPECT_EQ(game::PP::LevelsIntervalForNewChip(), 7);

    game::Game_Controller::instance->MissionPass();
    auto* ads = pf::sdk::Sdk::of(run.world()).testAds();
    ASSERT_NE(ads, nullptr);
    run.Seconds(0.45);
    EXPECT_FALSE(ads->showing());
    run.Seconds(0.1);
    ASSERT_TRUE(ads->showing());

    const ordered_json dump = game::State_Dump(*run.session);
    EXPECT_EQ(dump["ads"]["showing"], "Interstitial");
    EXPECT_EQ(Level_Events(dump["analytics"]),
              (std::vector<std::string>{"B:LevelStart0", "A:QPJ_LevelStart_V1", "B:LevelComplete0",
                                        "A:QPJ_LevelCleared_V1"}));
    for (const auto& e : dump["analytics"]) {
        if (e["service"] == "A" && e["name"].get<std::string>().rfind("QPJ_", 0) == 0) {
            EXPECT_EQ(e["params"], ordered_json({{"IE_Current_Level", "0"}})) << e.dump();
        }
        if (e["service"] == "B" && e["name"].get<std::string>().rfind("Level", 0) == 0) {
            EXPECT_EQ(e["value"], 0.0) << e.dump();
        }
    }
    // The login of service A, once its start-up check has answered.
    bool login = false;
    for (const auto& e : dump["analytics"]) login = login || (e["service"] == "A" && e["name"] == "login");
    EXPECT_TRUE(login) << dump["analytics"].dump();
    // Every full-screen format was asked for, and the level's banner shows.
    std::set<std::string> formats;
    for (const auto& l : dump["ads"]["loads"]) formats.insert(l["format"]);
    for (const char* f : {"Interstitial", "Rewarded", "RewardedInterstitial", "AppOpen"})
        EXPECT_TRUE(formats.count(f)) << f << " " << dump["ads"]["loads"].dump();

    // The overlay card's close button ends the ad, and a new interstitial is asked for.
    const size_t loadsBefore = ads->loads().size();
    ASSERT_TRUE(game::Service_Overlays::instance);
    game::Service_Overlays::instance->Ad_Card.close->click();
    run.Seconds(0.1);
    EXPECT_FALSE(ads->showing());
    EXPECT_GT(ads->loads().size(), loadsBefore);
}

TEST(ServicesRun, WindowFocusChangesReachTheAdsManagerAsAppStates) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Services_Run run;
    pf::DesktopLoop loop(run.world());
    pf::DesktopOptions options;
    options.window.width = 108;
    options.window.height = 192;
    options.window.vsync = false;
    if (!loop.init(options)) GTEST_SKIP() << "no GL context: " << loop.error();
    game::forwardAppState(loop, run.world());
    run.Seconds(3.5);  // an app-open ad loads behind the splash
    ASSERT_TRUE(game::MediationManager::instance);

    auto focus = [&](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        SDL_PushEvent(&e);
        loop.pumpEvents();
    };
    focus(SDL_WINDOWEVENT_FOCUS_LOST);
    focus(SDL_WINDOWEVENT_FOCUS_GAINED);
    const auto& lines = run.world().log().lines();
    auto logged = [&](const std::string& text) {
        for (const auto& l : lines)
            if (l.text == text) return true;
        return false;
    };
    EXPECT_TRUE(logged("App State changed to : Background"));
    EXPECT_TRUE(logged("App State changed to : Foreground"));
    // Back in front: the cover goes up at once, the app-open ad 1 s later.
    ASSERT_TRUE(game::MediationManager::instance->AppOpenPanel);
    EXPECT_TRUE(game::MediationManager::instance->AppOpenPanel->activeSelf());
    run.Seconds(1.05);
    EXPECT_EQ(game::State_Dump(*run.session)["ads"]["showing"], "AppOpen");
}

}  // namespace

namespace {

// A picture name the renderer does not paint shows as a plain square on screen.
TEST(ShippedPictures, EveryPictureTheScenesAndTheFruitTuningNameIsPainted) {
    Services_Run run;
    pf::PictureLibrary library;
    game::Register_Game_Pictures(library);
    std::set<std::string> unknown;
    // Rounded shapes the renderer draws itself rather than from pictures.
    const std::set<std::string> shapes = {"panel", "rounded", "pill", "button_shape"};
    auto check = [&](const std::string& name) {
        if (!name.empty() && !shapes.count(name) && !library.knows(name)) unknown.insert(name);
    };
    for (const auto& name : Standard_Content()->Fruits_Images->Fruit_image) check(name);
    for (auto* image : run.world().findObjectsOfType<pf::Image>(true)) check(image->sprite);  // the splash
    run.Seconds(3.5);
    for (auto* image : run.world().findObjectsOfType<pf::Image>(true)) check(image->sprite);  // the board
    std::string names;
    for (const auto& n : unknown) names += "'" + n + "' ";
    EXPECT_EQ(names, "");
}

}  // namespace
