/*
 * Runs the app headless with a chosen wall clock and checks, through the JSON dump each run
 * leaves, how trees ripen and are harvested. In the first test the runs share one save and depend
 * on their order: the first stores the tree's start time, the next two reopen the save at other
 * clock times, and the last harvests and so replaces that time. The second test leaves the
 * harvesting to the bot.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/e2e/App_Fixture.h"

using nlohmann::json;

namespace {

using e2e::Outcome;

class Tree_Clock : public e2e::App_Fixture {};

// A ripening tree outlives the process: the first run finishes house 0 and leaves, the second
// starts with the wall clock past the harvest time and finds the tree ripe at its first check.
TEST_F(Tree_Clock, ATreeRipensWhileTheGameIsClosed) {
    const std::string before =
        "set CurrentLevel 1\nset TreeTurialPlayed 1\nset Island_0_House_0 20\nload-scene 1\nwait 1\n";
    Outcome r = App({"--headless", "--save", "save.db", "--clock", "2025-06-01 10:00:00", "--script", "-", "--dump",
                     "a.json"},
                    before);
    ASSERT_EQ(r.status, 0) << r.err;
    json a = Dump("a.json");
    ASSERT_EQ(a["trees"].size(), 1u);
    EXPECT_EQ(a["trees"][0]["treeID"], "0_0");
    EXPECT_EQ(a["trees"][0]["stored"], "2025-06-01 10:00:00");
    EXPECT_EQ(a["trees"][0]["IsReadyForHarvest"], false);
    EXPECT_EQ(a["trees"][0]["countdown"], "01:00:00");
    // The scripted second has moved the wall clock, while the stored start stays at 10:00:00.
    EXPECT_EQ(a["wallClock"], "2025-06-01 10:00:01");

    // The times lie on both sides of 11:00:00, one hour after the stored start. If the two waited
    // seconds move the clock as above, the first case ends at 11:00:01 and is still expected
    // unripe, so the result depends on when the tree is checked, not on the time of the dump.
    struct Case {
        const char* clock;
        bool ripe;
    } cases[] = {{"2025-06-01 10:59:59", false}, {"2025-06-01 11:00:02", true}};
    for (const auto& c : cases) {
        Outcome again = App({"--headless", "--save", "save.db", "--clock", c.clock, "--script", "-", "--dump", "b.json"},
                            "load-scene 1\nwait 2\n");
        ASSERT_EQ(again.status, 0) << again.err;
        json b = Dump("b.json");
        ASSERT_EQ(b["trees"].size(), 1u) << c.clock;
        EXPECT_EQ(b["trees"][0]["IsReadyForHarvest"], c.ripe) << c.clock;
        EXPECT_EQ(b["harvestPanel"], c.ripe) << c.clock;
        EXPECT_EQ(b["notifiers"].size(), c.ripe ? 1u : 0u) << c.clock;
        EXPECT_EQ(b["trees"][0]["stored"], "2025-06-01 10:00:00") << "a restart keeps the start";
    }

    // Moved on by the script instead: the harvest pays the apples and restarts the timer.
    Outcome harvest = App({"--headless", "--save", "save.db", "--clock", "2025-06-01 10:30:00", "--script", "-",
                           "--dump", "c.json"},
                          "load-scene 1\nwait 1\nclock +3600\nwait 1\nclick Button_Harvest\nwait 4\n");
    ASSERT_EQ(harvest.status, 0) << harvest.err;
    json d = Dump("c.json");
    EXPECT_EQ(d["pp"]["_PlayerCash"], 5);
    EXPECT_EQ(d["trees"][0]["IsReadyForHarvest"], false);
    // The script waits 1 s, jumps 3600 s and waits 1 s more, so from 10:30:00 the click comes at
    // 11:30:02. The new start is expected two seconds later, within the last wait, which ends at
    // 11:30:06.
    EXPECT_EQ(d["trees"][0]["stored"], "2025-06-01 11:30:04");
    EXPECT_EQ(d["harvestPanel"], false);
    int cuts = 0;
    for (const auto& s : d["sounds"]) cuts += s == "Sickle_Cutting";
    EXPECT_EQ(cuts, 4);
}

TEST_F(Tree_Clock, TheBotHarvestsRipeTreesOnTheHomeFace) {
    Outcome r = App({"--headless", "--save", "save.db", "--clock", "2025-06-01 10:00:00", "--script", "-", "--bot",
                     "greedy", "--frames", "600", "--dump", "d.json"},
                    "set CurrentLevel 1\nset TreeTurialPlayed 1\nset Island_0_House_0 20\nset Island_0_House_1 80\n"
                    "load-scene 1\nwait 1\nclock +7200\nwait 1\n");
    // The script has no click, so the cash checked below has to come from the bot's harvests
    // within the 600 frames.
    ASSERT_EQ(r.status, 0) << r.err;
    json d = Dump("d.json");
    EXPECT_EQ(d["pp"]["_PlayerCash"], 10) << "both trees, five apples each";
}

}  // namespace
