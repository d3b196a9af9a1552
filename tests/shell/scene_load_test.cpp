/*
 * Drives a SceneLoad component in a two-scene world whose builders count how often each scene is
 * built. Each test starts on scene 0, calls a button method directly, and checks the result. The
 * load tests step simulated time past a one-second load and read the active scene and the
 * counters, while the banner test reads the world's log, where a reset shows as three lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/MediationManager.h"
#include "shell/SceneLoad.h"
#include "tests/support/Harness.h"

using testing_support::Harness;

namespace {

// Two scenes, each with a SceneLoad button object aimed at the other; builds are counted.
class SceneChanges : public ::testing::Test {
protected:
    void SetUp() override {
        auto scene = [this](int index) {
            return [this, index](pf::World& w) {
                ++builds[size_t(index)];
                auto& loader = w.createObject("Button").addComponent<game::SceneLoad>();
                loader.SceneNumber = 1 - index;
            };
        };
        h.world.setScenes({{"A", scene(0)}, {"B", scene(1)}});
        h.world.setAsyncLoadDuration(1.0);
        h.world.loadSceneNow(0);
        h.frames(1);
    }
    game::SceneLoad& loader() { return *h.world.findObjectOfType<game::SceneLoad>(); }
    std::vector<std::string> bannerLines() {
        std::vector<std::string> out;
        for (auto& l : h.world.log().lines())
            if (l.text == "Collapsible_Banner_1" || l.text == "Destroying big banner view." ||
                l.text == "Requi_1 ")
                out.push_back(l.text);
        return out;
    }

    Harness h;
    int builds[2] = {0, 0};
};

TEST_F(SceneChanges, LoadSceneSwitchesOnceTheSceneHasLoaded) {
    loader().LoadScene();
    // 0.9 s is short of the 1.0 s load, so scene 0 must still be active; the next 0.2 s brings the
    // total to 1.1 s and passes it.
    h.run(0.9);
    EXPECT_EQ(h.world.activeSceneIndex(), 0);
    h.run(0.2);
    EXPECT_EQ(h.world.activeSceneIndex(), 1);
    EXPECT_EQ(builds[1], 1);
    h.run(2);
    EXPECT_EQ(builds[1], 1);
}

TEST_F(SceneChanges, ReloadSceneBuildsTheActiveSceneAgain) {
    loader().ReloadScene();
    h.run(1.1);
    EXPECT_EQ(h.world.activeSceneIndex(), 0);
    // SetUp already built scene 0 once, so one reload makes 2.
    EXPECT_EQ(builds[0], 2);
    EXPECT_EQ(builds[1], 0);
}

TEST_F(SceneChanges, DestroyBannersResetsSlotOneOrDoesNothingWithoutTheAdManager) {
    loader().DestroyBanners();
    EXPECT_TRUE(bannerLines().empty());

    h.world.createObject("MediationManager").addComponent<game::MediationManager>();
    h.frames(1);
    // Drops what the manager logged while starting, so only the lines caused by the press are
    // compared.
    h.world.log().clear();
    loader().DestroyBanners();
    EXPECT_EQ(bannerLines(),
              (std::vector<std::string>{"Collapsible_Banner_1", "Destroying big banner view.", "Requi_1 "}));
}

}  // namespace
