/*
 * Checks what Level_Manager does as a level starts: it updates a stored interval, sums the score
 * target, reports and announces the start, then builds the board layout. Board extends the shared
 * scene with a spawn point and a start() that creates the manager. Saved values and event handlers
 * must be in place before start(), because the work is done by the time it returns. Probes and
 * handlers write to one shared trace, which shows the order.
 */
#include "core/Level_Manager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/core/Scene_Fixture.h"

using game::Level_Manager;
using game::PP;
using spine_test::Scene;

namespace {

// Shared by every test in the file, so the LevelStart fixture clears it before each one.
std::vector<std::string> trace;

// Stands for a layout's Grid_Controller: notes when the layout comes to life.
struct LayoutProbe : pf::Component {
    void awake() override { trace.push_back("layout " + gameObject().name); }
};

std::vector<pf::Template> layouts(int n) {
    std::vector<pf::Template> out;
    for (int i = 0; i < n; ++i)
        out.push_back({"Layout" + std::to_string(i), [](pf::Object& root) {
                           // A placement other than the origin, so the layout test can tell
                           // whether it survives being put under the spawn point.
                           root.transform().setLocalPosition({0, 0, 2});
                           root.addComponent<LayoutProbe>();
                       }});
    return out;
}

// Each inner list is one level with one jar per score. Nothing is loaded from a file, so the
// loader's checks do not apply.
std::shared_ptr<game::Chip_Level_Data> goals(std::vector<std::vector<int>> scores) {
    auto d = std::make_shared<game::Chip_Level_Data>();
    for (auto& s : scores) {
        game::Single_Level_Data level;
        level.Jar.resize(s.size());
        level.Chip_Score = s;
        d->Single_Level_Data.push_back(level);
    }
    return d;
}

struct Board : Scene {
    Level_Manager& start(int layoutCount = 5, std::shared_ptr<game::Chip_Level_Data> data = goals({{20}})) {
        // Holds back the manager's start-up until the fields below are set; it runs as the scope
        // closes on return.
        pf::World::BuildScope scope(h.world);
        spawn = &h.world.createObject("Levels_Spawn_Position");
        auto& lm = h.world.createObject("Level_Manager").addComponent<Level_Manager>();
        lm.Chip_Level_Data = std::move(data);
        lm.Levels = layouts(layoutCount);
        lm.Levels_Spawn_Position = spawn->ref();
        return lm;
    }
    pf::Object* spawn = nullptr;
};

class LevelStart : public ::testing::Test {
protected:
    void SetUp() override { trace.clear(); }
};

struct ThresholdCase {
    int level;
    std::optional<int> storedBefore;
    std::optional<int> storedAfter;  // empty: still absent
};

// The untuned threshold is level 12 and the value 2. Level 11 leaves the store alone, whether the
// key is absent or 7; from 12 on the value is written, even over a stored 3.
TEST_F(LevelStart, CensusIntervalSwitchesFromTheThresholdLevelOn) {
    const ThresholdCase cases[] = {
        {11, std::nullopt, std::nullopt}, {11, 7, 7}, {12, std::nullopt, 2}, {13, 2, 2}, {13, 3, 2},
    };
    for (const auto& c : cases) {
        Board b;
        PP::CurrentLevel(c.level);
        if (c.storedBefore) PP::TreisInterval_ForgridOpenTopChips(*c.storedBefore);
        b.start();
        const auto key = PP::TreisInterval_ForgridOpenTopChips.key;
        // Asks the store itself, since it can tell an absent key from a stored value.
        EXPECT_EQ(b.h.store->hasKey(key), c.storedAfter.has_value()) << "level " << c.level;
        if (c.storedAfter) {
            EXPECT_EQ(b.h.store->getInt(key), *c.storedAfter) << "level " << c.level;
        }
    }
}

TEST_F(LevelStart, TunedThresholdAndValueAreUsed) {
    Board b;
    PP::FirstLevelThreshold(5);
    PP::FirstLevelThreshold_Value(4);
    PP::CurrentLevel(5);
    b.start();
    EXPECT_EQ(PP::TreisInterval_ForgridOpenTopChips(), 4);
}

// Level 1 is the second entry, so the target is 10 + 15 = 25 and not the first entry's 20.
TEST_F(LevelStart, ScoreTargetIsTheSumOfTheJarTargets) {
    Board b;
    PP::CurrentLevel(1);
    auto& lm = b.start(1, goals({{20}, {10, 15}}));
    EXPECT_EQ(lm.Current_Level_Score_Target, 25);
    EXPECT_EQ(lm.Current_Level_Score, 0);
    EXPECT_EQ(Level_Manager::instance.get(), &lm);
}

// The level is taken modulo the five layouts with a result that is never negative: 7 gives 2, 5
// gives 0 and -1 gives 4.
TEST_F(LevelStart, LayoutIsTheLevelWrappedOverTheLayouts) {
    const std::pair<int, const char*> cases[] = {
        {7, "Layout2"}, {5, "Layout0"}, {0, "Layout0"}, {4, "Layout4"}, {-1, "Layout4"}};
    for (auto [level, expected] : cases) {
        Board b;
        PP::CurrentLevel(level);
        auto& lm = b.start(5);
        ASSERT_TRUE(lm.Current_Layout) << "level " << level;
        EXPECT_EQ(lm.Current_Layout->name, expected) << "level " << level;
        EXPECT_EQ(lm.Current_Layout->parent(), b.spawn);
        EXPECT_EQ(lm.Current_Layout->transform().localPosition(), glm::vec3(0, 0, 2))
            << "template's placement";
    }
}

TEST_F(LevelStart, StartIsReportedAndAnnouncedBeforeTheLayoutExists) {
    Board b;
    PP::CurrentLevel(3);
    // Copies the reports recorded so far at the moment of the announcement, which proves they came
    // first; the empty prefix matches every event. The layout's own line follows when its probe
    // wakes.
    b.hub->OnMissionStart.subscribe({}, [&] {
        for (const auto& e : b.events("")) trace.push_back("report " + e.name);
        trace.push_back("OnMissionStart");
    });
    b.start(5);
    EXPECT_EQ(trace, (std::vector<std::string>{"report LevelStart3", "report QPJ_LevelStart_V1",
                                               "OnMissionStart", "layout Layout3"}));
}

// With no layouts there is nothing to wrap the level over, so the manager logs the problem and
// leaves Current_Layout empty, but still announces the start.
TEST_F(LevelStart, NoLayoutsIsReportedAndTheRestStillRuns) {
    Board b;
    int starts = 0;
    b.hub->OnMissionStart.subscribe({}, [&] { ++starts; });
    auto& lm = b.start(0);
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(lm.Current_Layout);
    EXPECT_TRUE(b.h.world.log().contains("Level_Manager: no board layouts; level 0 has no board"));
}

TEST_F(LevelStart, WithoutAHubTheBoardIsStillBuilt) {
    // Uses a bare Harness because Board's scene always creates a hub. PP therefore has to be bound
    // here and unbound at the end by hand.
    testing_support::Harness h;
    PP::bind(h.store);
    Level_Manager* lm = nullptr;
    {
        pf::World::BuildScope scope(h.world);
        lm = &h.world.createObject("Level_Manager").addComponent<Level_Manager>();
        lm->Chip_Level_Data = goals({{20}});
        lm->Levels = layouts(2);
    }
    EXPECT_TRUE(lm->Current_Layout);
    EXPECT_EQ(lm->Current_Level_Score_Target, 20);
    EXPECT_TRUE(
        h.world.log().contains("Level_Manager: no Game_Controller in the scene; OnMissionStart not raised"));
    PP::unbind();
}

}  // namespace
