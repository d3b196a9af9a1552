// A whole runner visit through the driver: the runner opened from the board, stacks collected
// and one lost at a hurdle, the results, Continue, and the stacks offered back on the board.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Bot_Driver.h"
#include "app/Runner_Driver.h"
#include "app/Script.h"
#include "app/Script_Runner.h"
#include "app/Session.h"
#include "app/State_Dump.h"
#include "board/Chip.h"
#include "board/Chip_Stack.h"
#include "core/Game_Controller.h"
#include "input/Chip_Stack_Generator.h"
#include "platform/content/Content.h"
#include "scenes/Board_Content.h"
#include "shell/Scene_Index.h"
#include "tests/app/Board_Run.h"

namespace {

// The board session of the driver tests, read through its "runner" dump.
struct Visit : app_testing::Board_Run {
    nlohmann::ordered_json dump() { return runnerDump(); }
    std::string mode() { return dump()["mode"]; }
};

std::vector<int> Colors(const std::string& set) {
    std::vector<int> out;
    size_t b = 0;
    while (b <= set.size()) {
        const size_t e = std::min(set.find(',', b), set.size());
        out.push_back(std::stoi(set.substr(b, e - b)));
        b = e + 1;
    }
    return out;
}

TEST(HarvestVisit, CollectedStacksComeThroughTheResultsToTheBoard) {
    Visit v;
    game::Driver_Hands hands(*v.session, *v.runner);
    v.script("wait 3\nclick Button_SpawnRunner\nwait 0.5\n");
    ASSERT_EQ(v.mode(), "home");
    EXPECT_TRUE(v.dump()["trail"]["chips"].empty());

    // The bot steers for the stacks until three are carried.
    for (int i = 0; i < 60 * 40 && v.mode() != "completed"; ++i) {
        if (v.dump()["Chips_Sets"].size() >= 3) break;
        game::Runner_Bot_Step(hands);
    }
    auto carried = v.dump();
    ASSERT_EQ(carried["mode"], "running");
    ASSERT_GE(carried["Chips_Sets"].size(), 3u);
    EXPECT_EQ(carried["trail"]["records"].size(), carried["Chips_Sets"].size());

    // A hurdle from below costs the oldest stack, on the trail and in the sets alike.
    const auto sets = carried["Chips_Sets"];
    const size_t chips = carried["trail"]["chips"].size();
    game::Game_Controller::instance->HurdleCollisionBelow();
    auto after = v.dump();
    EXPECT_EQ(after["Chips_Sets"].size(), sets.size() - 1);
    EXPECT_EQ(after["Chips_Sets"][0], sets[1]);
    EXPECT_EQ(after["trail"]["chips"].size(), chips - Colors(sets[0]).size());

    // On to the finish, then the steering finger lifts.
    for (int i = 0; i < 60 * 40 && v.mode() == "running"; ++i) game::Runner_Bot_Step(hands);
    v.script("release\n");
    auto results = v.dump();
    ASSERT_EQ(results["mode"], "completed");
    const auto kept = results["Chips_Sets"];
    ASSERT_GE(kept.size(), 2u);
    ASSERT_EQ(results["showcase"].size(), kept.size());
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(results["showcase"][i]["chips"], Colors(kept[i])) << i;
        EXPECT_TRUE(results["showcase"][i]["taken"]);
    }

    // Leave the first out with a tap where the dump says it stands, then continue.
    const auto at = results["showcase"][0]["at"];
    ASSERT_TRUE(at.is_array());
    v.script("tap " + std::to_string(int(at[0])) + " " + std::to_string(int(at[1])) + "\n");
    EXPECT_FALSE(v.dump()["showcase"][0]["taken"]);
    v.script("click Button_Continue\nwait 0.5\n");
    EXPECT_EQ(v.mode(), "off");
    EXPECT_TRUE(v.dump()["trail"]["chips"].empty());

    auto gen = game::Chip_Stack_Generator::Instance;
    ASSERT_TRUE(gen);
    const size_t offered = std::min<size_t>(kept.size() - 1, 3);
    for (size_t slot = 0; slot < 3; ++slot) {
        auto* s = gen->Offered(int(slot));
        if (slot >= offered) {
            EXPECT_EQ(s, nullptr) << "slot " << slot;
            continue;
        }
        ASSERT_NE(s, nullptr) << "slot " << slot;
        std::vector<int> colors;
        for (auto* c : s->chip_stack) colors.push_back(game::toInt(c->Chip_Color));
        EXPECT_EQ(colors, Colors(kept[slot + 1])) << "slot " << slot;
    }
}

// Along the edge of the track no stack is picked up: the board is back at once, with no results
// screen left over it, and offers a random set.
TEST(HarvestVisit, NothingCollectedReturnsToTheBoardWithARandomSet) {
    Visit v;
    v.script("wait 3\nclick Button_SpawnRunner\nwait 0.5\nclick Button_Play\nsteer -1080 3\nwait 30\n");
    auto done = v.dump();
    EXPECT_EQ(done["mode"], "off");
    EXPECT_TRUE(done["showcase"].empty());
    EXPECT_FALSE(game::State_Dump(*v.session)["panels"]["Panel_ChipStackShowcase"]);
    auto gen = game::Chip_Stack_Generator::Instance;
    ASSERT_TRUE(gen);
    for (int slot = 0; slot < 3; ++slot) {
        ASSERT_NE(gen->Offered(slot), nullptr) << "slot " << slot;
        EXPECT_EQ(gen->Offered(slot)->chip_stack.size(), 5u) << "slot " << slot;
    }
}

}  // namespace
