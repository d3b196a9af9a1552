// The island screen's world labels (tree countdowns, the share of the house being built) keep
// clear of each other, of the screen's buttons and cards, and of the houses.
#include "scenes/Island_Labels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/PP.h"
#include "meta/Island_Content.h"
#include "meta/Island_Manager.h"
#include "platform/camera/Screen.h"
#include "platform/content/Content.h"
#include "scenes/Island_Scene.h"
#include "shell/Scene_Index.h"
#include "tests/support/Harness.h"

namespace {

using game::Screen_Rect;

// Takes a corner and a size and gives two corners: R(100, 500, 100, 30) reaches from (100, 500) to
// (200, 530).
Screen_Rect R(float x, float y, float w, float h) {
    return {{x, y}, {x + w, y + h}};
}

// Y grows downwards, so "above" means a smaller y. In the case with a house and a card, the card
// ends at 260 and the house begins at 280; the gap of 20 is too low for a label 30 high, so going
// straight up is not enough. At the top edge there are only 2 pixels of room above.
TEST(SpreadLabels, EachLabelTakesTheNearestClearPlaceAboveWhatItNames) {
    const Screen_Rect room = R(0, 0, 1000, 1000);
    struct Case {
        const char* name;
        std::vector<Screen_Rect> wanted, blocked;
    } cases[] = {
        {"apart already", {R(100, 500, 100, 30), R(300, 500, 100, 30)}, {}},
        {"two on one spot", {R(100, 500, 100, 30), R(100, 500, 100, 30)}, {}},
        {"four piled", {R(100, 500, 100, 30), R(120, 505, 100, 30), R(140, 510, 100, 30), R(160, 515, 100, 30)}, {}},
        {"on a button", {R(880, 500, 100, 30)}, {R(860, 480, 120, 120)}},
        {"on a house and under a card", {R(400, 300, 100, 30)}, {R(350, 280, 300, 300), R(0, 0, 1000, 260)}},
        {"at the top edge", {R(100, 2, 100, 30), R(100, 2, 100, 30)}, {}},
    };
    for (const auto& c : cases) {
        const auto placed = game::Spread_Labels(c.wanted, c.blocked, room, 4);
        // Has to stop the test on a mismatch, because the loop below uses the same index for both
        // lists.
        ASSERT_EQ(placed.size(), c.wanted.size()) << c.name;
        for (size_t i = 0; i < placed.size(); ++i) {
            // Labels may be moved but never resized to make them fit.
            EXPECT_EQ(placed[i].size(), c.wanted[i].size()) << c.name;
            EXPECT_GE(placed[i].min.y, room.min.y) << c.name;
            for (const auto& b : c.blocked) EXPECT_FALSE(placed[i].Overlaps(b)) << c.name << " label " << i;
            for (size_t j = 0; j < i; ++j) EXPECT_FALSE(placed[i].Overlaps(placed[j])) << c.name << " " << i << "/" << j;
        }
    }
    // A label that is clear stays where it is.
    const auto alone = game::Spread_Labels({R(100, 500, 100, 30)}, {}, room, 4);
    // Compared exactly, with no tolerance: a clear label must come back untouched, not nearly so.
    EXPECT_EQ(alone[0].min, glm::vec2(100, 500));
}

// Loaded on the first call and then shared by every scene built in this run; it is const, so no
// scene can change it for the next.
std::shared_ptr<const game::Island_Content> Shipped() {
    static auto content =
        std::make_shared<const game::Island_Content>(game::Island_Content::Load(pf::Content::standard()));
    return content;
}

// The island screen with the first island's houses stored as given, the first in view.
struct Built_Island {
    explicit Built_Island(std::vector<int> stored, glm::ivec2 screen) {
        // The store is bound and the houses are written before the scene loads, because the scene
        // is built from what is stored.
        game::PP::bind(*h.store);
        game::PP::TreeTurialPlayed(1);
        for (size_t k = 0; k < stored.size(); ++k)
            h.store->setInt(game::PP::Island_House_Key(0, int(k)), stored[k]);
        // Set before loading, so that the island screen is laid out at this size from the start.
        h.world.service<pf::Screen>().setSize(screen.x, screen.y);
        // Scenes are loaded by index, so the order of this list must agree with Scene_Index; the
        // empty entries hold the other places. The lambda keeps `this`, so a Built_Island must not
        // be copied or moved.
        h.world.setScenes({{"Splash", [](pf::World&) {}},
                           {"Islands", [this](pf::World& w) { objects = game::buildIslandScene(w, Shipped()); }},
                           {"Board", [](pf::World&) {}}});
        h.world.loadSceneNow(game::Scene_Index::Islands);
        h.run(0.5);
        // Steps back one island at most and gives the move three seconds; the test checks
        // afterwards that the first island really is in front.
        if (objects.manager->Island_Infront != 0) {
            objects.manager->MoveIsland_Backward();
            h.run(3);
        }
        h.run(0.5);
    }
    // Runs before the members are destroyed, so PP lets go of the store while it still exists.
    ~Built_Island() { game::PP::unbind(); }
    // Declared before `objects` so that it is destroyed after it: those handles refer to things in
    // this harness's world.
    testing_support::Harness h;
    game::Island_Scene_Objects objects;
};

TEST(IslandLabels, NoLabelTouchesAnotherAButtonOrAHouseOnABuiltIsland) {
    struct Case {
        const char* name;
        std::vector<int> stored;
        size_t labels;  // countdowns and shares in view
    } cases[] = {
        {"three houses and one going up", {20, 80, 150, 100}, 4},
        {"every house built", {20, 80, 150, 290}, 4},
    };
    for (const auto& c : cases)
        for (glm::ivec2 screen : {glm::ivec2(1080, 1920), glm::ivec2(540, 960), glm::ivec2(1080, 2340)}) {
            // A fresh scene for each pair of case and screen size, six in all.
            Built_Island s(c.stored, screen);
            ASSERT_EQ(s.objects.manager->Island_Infront, 0) << c.name;
            const auto& labels = s.objects.labels->Labels();
            const auto& blocked = s.objects.labels->Blocked();
            const std::string at = std::string(c.name) + " at " + std::to_string(screen.x) + "x" + std::to_string(screen.y);
            // Without the exact count, a label that failed to appear would let the overlap checks
            // below pass with nothing to compare.
            ASSERT_EQ(labels.size(), c.labels) << at;
            // Four houses, one for each stored value, and at least three buttons; an empty list
            // would make the check against blocked places meaningless.
            EXPECT_GE(blocked.size(), 4u + 3u) << at << ": the houses and the screen's buttons";
            for (size_t i = 0; i < labels.size(); ++i) {
                EXPECT_GE(labels[i].min.y, 0.0f) << at;
                EXPECT_LE(labels[i].max.x, float(screen.x)) << at;
                for (size_t j = 0; j < i; ++j) EXPECT_FALSE(labels[i].Overlaps(labels[j])) << at << ": labels " << i << ", " << j;
                for (const auto& b : blocked) EXPECT_FALSE(labels[i].Overlaps(b)) << at << ": label " << i;
            }
        }
}

}  // namespace
