/*
 * Counts the service managers in the world to show that each is made once and then survives every
 * scene change tried. One test begins at the splash and walks through the scenes, comparing a
 * census after each step; the other begins on the board, where consent and remote tuning are not
 * made. Both also read the recorded analytics events, since a second manager at work would show up
 * as a second login.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/PP.h"
#include "platform/content/Content.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/TestAnalytics.h"
#include "platform/sdk/TestConsent.h"
#include "platform/ui/Canvas.h"
#include "scenes/Board_Content.h"
#include "scenes/Game_Scenes.h"
#include "tests/support/game/Headless_Game.h"
#include "services/AnalyticsMediator.h"
#include "services/FB_RC_Values_Accessor.h"
#include "services/FirebaseConnection.h"
#include "services/GDPRScript.h"
#include "services/MediationManager.h"
#include "services/MediationNetworkManager.h"
#include "shell/ExitGame.h"
#include "shell/Scene_Index.h"
#include "tests/support/Quiet_Services.h"

namespace {

using game::PP;
using game::Scene_Index;
using game::Standard_Content;

// The game's scenes in a world of its own, started at the splash.
struct From_Splash {
    // Declared before the world, so it is built first and destroyed last.
    std::shared_ptr<pf::MemoryStore> store = std::make_shared<pf::MemoryStore>();
    pf::World world;
    From_Splash() {
        world.setStore(store);
        // The binding is static and reaches past this object, so the destructor has to undo it. A
        // destructor's body runs before the members are destroyed, so the store is still there
        // when it is unbound.
        PP::bind(*store);
        auto& sdk = pf::sdk::Sdk::of(world);
        // This is a copy, and the changes count only once setSettings hands it back. That happens
        // before the splash is loaded, so its managers start with the quiet settings.
        auto settings = sdk.settings();
        testing_support::Quiet(settings);
        // A path that leads nowhere keeps the test from depending on a tuning file on the machine.
        settings.remoteConfigPath = "/nonexistent/remote_config.json";
        sdk.setSettings(settings);
        game::registerGameScenes(world, Standard_Content());
        world.loadSceneNow(Scene_Index::Splash);
    }
    ~From_Splash() { PP::unbind(); }
};

struct Census {
    size_t ads, adsStartUp, analyticsA, analyticsB, consent, remoteTuning, exitDialogs;
    // Compares all seven counts, so a new field is taken in by itself. The printing below and the
    // list in Count have to be extended by hand.
    bool operator==(const Census&) const = default;
};
// Lets a failed comparison print the counts by name.
std::ostream& operator<<(std::ostream& os, const Census& c) {
    return os << "ads " << c.ads << ", ads start-up " << c.adsStartUp << ", A " << c.analyticsA << ", B "
              << c.analyticsB << ", consent " << c.consent << ", tuning " << c.remoteTuning << ", exit "
              << c.exitDialogs;
}
// The values are matched to the fields by position alone. As all are sizes, two swapped lines
// would still compile, so the order here must follow the struct.
Census Count(pf::World& w) {
    return {w.findObjectsOfType<game::MediationManager>(true).size(),
            w.findObjectsOfType<game::MediationNetworkManager>(true).size(),
            w.findObjectsOfType<game::FirebaseConnection>(true).size(),
            w.findObjectsOfType<game::AnalyticsMediator>(true).size(),
            w.findObjectsOfType<game::GDPRScript>(true).size(),
            w.findObjectsOfType<game::FB_RC_Values_Accessor>(true).size(),
            w.findObjectsOfType<game::ExitGame>(true).size()};
}

int Logins(pf::World& w) {
    int n = 0;
    // The comparison adds 1 for a login and 0 for other events.
    for (const auto& e : pf::sdk::Sdk::of(w).analyticsRecorder().events()) n += e.name == "login";
    return n;
}

TEST(ServiceManagers, TheSplashMakesThemOnceAndEverySceneChangeKeepsThoseSame) {
    From_Splash g;
    g.world.runFrames(1);
    const Census once{1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(Count(g.world), once);
    // The plain address is kept to tell the same manager from an equal one made later, which a
    // count of one could not.
    auto* ads = game::MediationManager::instance.get();
    ASSERT_NE(ads, nullptr);
    // The app-open cover: a screen of its own over the game, hidden until an app-open ad is due.
    ASSERT_TRUE(ads->AppOpenPanel);
    EXPECT_FALSE(ads->AppOpenPanel->activeSelf());
    auto* cover = ads->AppOpenPanel->getComponent<pf::Canvas>();
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(cover->isRoot());
    EXPECT_EQ(ads->AppOpenPanel->parent(), &ads->gameObject());

    g.world.runFor(3.5);  // to the island screen
    ASSERT_EQ(g.world.activeSceneIndex(), Scene_Index::Islands);
    const std::pair<const char*, int> changes[] = {
        {"play", Scene_Index::Board},
        {"board reloaded (retry)", Scene_Index::Board},
        {"next: the islands", Scene_Index::Islands},
        {"play again", Scene_Index::Board},
        {"splash again", Scene_Index::Splash},
        {"board after the second splash", Scene_Index::Board},
    };
    // The steps include reloading the board and returning to the splash, where a scene could bring
    // managers of its own a second time.
    for (const auto& [what, scene] : changes) {
        SCOPED_TRACE(what);
        g.world.loadScene(scene);
        g.world.runFrames(2);
        EXPECT_EQ(Count(g.world), once);
        EXPECT_EQ(game::MediationManager::instance.get(), ads);
        EXPECT_TRUE(ads->AppOpenPanel);
    }
    g.world.runFor(1);
    // Checked once after all the changes, with a second for late start-up work: the whole walk may
    // log in and load the consent form only once.
    EXPECT_EQ(Logins(g.world), 1);
    EXPECT_EQ(pf::sdk::Sdk::of(g.world).testConsent()->formsLoaded(), 1);
}

TEST(ServiceManagers, ARunThatStartsOnTheBoardHasTheManagersWithoutConsentOrTuning) {
    game::Headless_Game g({.level = 3, .content = Standard_Content()});
    pf::World* world = &g.world;
    EXPECT_EQ(Count(*world), (Census{1, 1, 1, 1, 0, 0, 1}));
    ASSERT_TRUE(game::MediationManager::instance);
    ASSERT_TRUE(game::AnalyticsMediator::instance);
    ASSERT_TRUE(game::FirebaseConnection::instance);
    // The level's start reached both services, and the ads load.
    world->runFor(1.5);
    std::vector<std::string> names;
    // Joins service and event, as in B:LevelStart3, because the same level start is sent to both
    // services under different names.
    for (const auto& e : pf::sdk::Sdk::of(*world).analyticsRecorder().events())
        names.push_back(e.service + ":" + e.name);
    EXPECT_NE(std::find(names.begin(), names.end(), "B:LevelStart3"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "A:QPJ_LevelStart_V1"), names.end());
    EXPECT_TRUE(game::MediationManager::instance->_interstitialAd);

    g.Load_Board(4);
    EXPECT_EQ(Count(*world), (Census{1, 1, 1, 1, 0, 0, 1}));
    EXPECT_EQ(Logins(*world), 1);
}

}  // namespace
