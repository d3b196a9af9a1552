// The real app, run headless through its command line.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/App_Fixture.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using e2e::Outcome;
using e2e::Read;
using e2e::Write;

// Adds nothing to the fixture but a suite name of its own; each test still gets a fresh scratch
// folder, so relative names such as save.db never meet those of another test.
class Driver : public e2e::App_Fixture {};

// Passes level 1 (one jar of 20, any colour) with two pairs of five-chip stacks on
// neighbouring tiles 0 and 1.
const char* kPassLevelOne = R"(# level 1, by hand
wait 3.5
offer 0 1,1,1,1,1
offer 1 1,1,1,1,1
drag-offer 0 0
wait 0.5
drag-offer 1 1
wait 5
offer 0 2,2,2,2,2
offer 1 2,2,2,2,2
drag-offer 0 0
wait 0.5
drag-offer 1 1
wait 6
)";

TEST_F(Driver, BadArgumentsNameTheArgumentExitWithTwoAndWriteNoSave) {
    Write(Path("bad.txt"), "wait 1\n\nhop 3\n");
    // The set line runs before the bad tile is reached, so this case shows that a value already
    // changed in the run still creates no save.
    Write(Path("late.txt"), "wait 0.2\nset PlayerCash 500\ndrag-offer 0 99\n");
    struct Case {
        std::vector<std::string> args;
        std::string named;  // what the message must point at
    };
    const Case cases[] = {
        {{"--seed", "x1"}, "--seed: 'x1'"},
        {{"--level", "0"}, "--level: '0'"},
        {{"--bot", "clever"}, "--bot: 'clever'"},
        {{"--teleport"}, "'--teleport'"},
        {{"--script", "missing.txt"}, "--script: cannot read 'missing.txt'"},
        {{"--script", "bad.txt"}, "line 3: unknown command 'hop'"},
        {{"--content", "no-such-folder"}, "--content: 'no-such-folder'"},
        {{"--settings", "no-such.json"}, "--settings: cannot read 'no-such.json'"},
        // Found only while it runs: the board has 19 tiles.
        {{"--level", "1", "--script", "late.txt"}, "line 3: drag-offer: tile 99 is not on the board"},
    };
    for (const auto& c : cases) {
        // The shared arguments come first and each case adds its own. The folder is not cleared
        // between cases, so a save left by one case would make the later ones fail as well.
        std::vector<std::string> args = {"--headless", "--save", "save.db"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Outcome r = App(args);
        EXPECT_EQ(r.status, 2) << c.named << "\n" << r.err;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(Path("save.db"))) << c.named;
    }
}

TEST_F(Driver, AFailedScriptLeavesAnExistingSaveAsItWas) {
    // Levels are counted from 1 on the command line but from 0 in the save, so --level 3 stores
    // _CurrentLevel as 2, the number checked at the end.
    ASSERT_EQ(App({"--headless", "--save", "save.db", "--level", "3", "--frames", "5"}).status, 0);
    const std::string before = Read(Path("save.db"));
    Write(Path("late.txt"), "set PlayerCash 500\nwait 4\nclick No_Such_Button\n");
    Outcome r = App({"--headless", "--save", "save.db", "--script", "late.txt"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("line 3: click: there is no active button named 'No_Such_Button'"),
              std::string::npos)
        << r.err;
    // This compares the main database file only. The run that follows reads the save through the
    // game, so a change left in a log beside the file would show up there as 500 cash.
    EXPECT_EQ(Read(Path("save.db")), before);
    // and the save still reads as level 3
    ASSERT_EQ(
        App({"--headless", "--save", "save.db", "--script", "-", "--dump", "d.json"}, "wait 4\n").status, 0);
    EXPECT_EQ(Dump("d.json")["pp"]["_CurrentLevel"], 2);
    EXPECT_EQ(Dump("d.json")["pp"]["_PlayerCash"], 0);
}

TEST_F(Driver, ScriptedLevelPassesAndProgressSurvivesARestart) {
    Outcome r = App({"--headless", "--save", "save.db", "--seed", "5", "--level", "1", "--script", "-",
                     "--dump", "d.json"},
                    kPassLevelOne);
    // Stops here on failure, since the dump read next may not have been written.
    ASSERT_EQ(r.status, 0) << r.err;
    json d = Dump("d.json");
    EXPECT_EQ(d["scene"], "Board");
    EXPECT_TRUE(d["missionEnded"].get<bool>());
    EXPECT_TRUE(d["panels"]["Panel_MissionPass"].get<bool>());
    EXPECT_FALSE(d["panels"]["Panel_MissionFail"].get<bool>());
    ASSERT_EQ(d["jars"].size(), 1u);
    // Each round of the script joins two stacks of five, 10 chips, and the two rounds fill the jar
    // with 10 + 10 = 20.
    EXPECT_EQ(d["jars"][0]["current"], 20);
    // The stored level goes from 0 to 1 on the pass; the second run below relies on it to start
    // level 2.
    EXPECT_EQ(d["pp"]["_CurrentLevel"], 1);
    const auto& sounds = d["sounds"];
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "MissionPass"), sounds.end()) << sounds.dump();

    // A new run on the same save goes through the splash to the islands, where the level's
    // balls are spent, and plays the next level from there.
    r = App({"--headless", "--save", "save.db", "--script", "-", "--dump", "d2.json"},
            "dump first.json\nwait 4\nclick Consent\ndump islands.json\nhold ButtonHold 4\ndump built.json\n"
            // The first house starts the harvest tutorial; the home buttons wait for its end.
            "wait 2.6\nclick Button_Tree_Timing_Ok\nwait 0.6\nclick Button_Harvest_Notifier_Ok\nwait 1.2\n"
            "dump tutorial.json\nclick Button_Harvest\nclick Button_PlayLevel\nwait 1\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // The script dumps this before its first wait, so it catches the splash before consent is
    // given.
    EXPECT_EQ(Dump("first.json")["scene"], "Splash");
    json islands = Dump("islands.json");
    EXPECT_EQ(islands["scene"], "Islands");
    EXPECT_EQ(islands["face"], "Build");
    EXPECT_EQ(islands["pp"]["_PlayerBalls"], 20);
    json d2 = Dump("d2.json");
    json built = Dump("built.json");
    EXPECT_EQ(built["face"], "Home");
    // The 20 balls seen in the islands dump have moved into the house while the button was held:
    // stored goes up to 20 and _PlayerBalls falls to 0.
    EXPECT_EQ(built["islands"][0]["houses"][0]["stored"], 20);
    EXPECT_EQ(built["islands"][0]["houses"][0]["finished"], true);
    EXPECT_EQ(built["pp"]["_PlayerBalls"], 0);
    json tutorial = Dump("tutorial.json");
    EXPECT_EQ(tutorial["tutorial"], "harvest prompt");
    EXPECT_EQ(tutorial["trees"][0]["IsReadyForHarvest"], true);
    EXPECT_EQ(tutorial["harvestPanel"], true);
    EXPECT_EQ(d2["pp"]["_TreeTurialPlayed"], 1);
    EXPECT_EQ(d2["scene"], "Board");
    // No --level is given to the second run, so level 2 can only come from the stored
    // _CurrentLevel of 1.
    EXPECT_EQ(d2["level"], 2);
    EXPECT_FALSE(d2["missionEnded"].get<bool>());
}

TEST_F(Driver, PowerUpButtonsAndBadgesGoByTheirFieldNames) {
    Outcome r = App({"--headless", "--save", "save.db", "--level", "1", "--script", "-", "--dump", "end.json"},
                    "set PlayerHandPowerUp 1\nwait 4\nclick Button_HandFeature\ndump armed.json\n"
                    "click Button_HandFeature_Cross\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const json armed = Dump("armed.json"), end = Dump("end.json");
    EXPECT_EQ(armed["inputState"], "HandFeature");
    EXPECT_TRUE(armed["panels"]["Panel_HandFeature"].get<bool>());
    EXPECT_EQ(end["inputState"], "Normal");
    EXPECT_FALSE(end["panels"]["Panel_HandFeature"].get<bool>());
    // Arming the hand and then cancelling it must not use it up: the one turn set at the start of
    // the script is still shown.
    EXPECT_EQ(end["texts"]["Text_Hand_RemainingTurns"], "1");
    EXPECT_EQ(end["texts"]["Text_Hammer_Price"], "25");
}

TEST_F(Driver, DumpShowsTheBoardTheOfferAndTheTurn) {
    Outcome r = App(
        {"--headless", "--save", "save.db", "--seed", "9", "--level", "1", "--script", "-", "--dump", "-"},
        "wait 3.5\noffer 2 4,4,5\nswipe 300\nwait 1.5\n");
    // With --dump - the JSON goes to standard output, so anything else printed there would break
    // the parse below; messages belong on standard error.
    ASSERT_EQ(r.status, 0) << r.err;
    json d = json::parse(r.out);
    ASSERT_EQ(d["tiles"].size(), 19u);
    // Chips are listed from the bottom up, so the 5 is on top of this stack.
    EXPECT_EQ(d["offer"][2], json({4, 4, 5}));
    // Tile 0 and its first neighbour list each other.
    const int n = d["tiles"][0]["neighbours"][0];
    // A neighbour's number is used directly as an index, which holds only while the tiles are
    // dumped in the order of their numbers.
    const auto& back = d["tiles"][size_t(n)]["neighbours"];
    EXPECT_NE(std::find(back.begin(), back.end(), 0), back.end());
    const double yaw = d["boardRotationY"];
    // The angle is expected wrapped into 0 to 360, so a turn of -10 degrees has to read as 350.
    EXPECT_GE(yaw, 0.0);
    EXPECT_LT(yaw, 360.0);
    EXPECT_NE(yaw, 0.0) << "the swipe should have turned the board";
}

TEST_F(Driver, ReplayReproducesTheDump) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string script;
    };
    const Case cases[] = {
        {"greedy bot", {"--level", "2", "--bot", "greedy"}, ""},
        {"script", {"--level", "1", "--script", "-"}, kPassLevelOne},
        {"splash and taps",
         {"--script", "-"},
         "wait 4\ntap 540 1500\nswipe -200\nwait 1\nkey back\nwait 0.5\n"},
    };
    for (const auto& c : cases) {
        // Both saves are removed so that the recording and its replay start from the same empty
        // state; progress left by the previous case would change what is played.
        fs::remove(Path("a.db"));
        fs::remove(Path("b.db"));
        std::vector<std::string> args = {"--headless", "--save",  "a.db",   "--seed", "77",
                                         "--record",   "rec.txt", "--dump", "a.json"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Outcome r = App(args, c.script);
        ASSERT_EQ(r.status, 0) << c.name << r.err;
        // Neither the seed, the level nor the bot is passed again, so whatever the run depended on
        // must come from rec.txt.
        Outcome replay = App({"--headless", "--save", "b.db", "--script", "rec.txt", "--dump", "b.json"});
        ASSERT_EQ(replay.status, 0) << c.name << replay.err;
        // Compared as parsed JSON, so layout does not matter but every value does; the recording
        // is printed on a mismatch to show which input went astray.
        EXPECT_EQ(Dump("a.json"), Dump("b.json")) << c.name << "\n" << Read(Path("rec.txt"));
    }
}

TEST_F(Driver, HelpListsTheOptions) {
    // Runs without --headless or a save, so asking for help must finish by itself with status 0.
    Outcome r = App({"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* flag : {"--headless", "--seed", "--save", "--content", "--settings", "--level",
                             "--script", "--dump", "--record", "--bot", "report"})
        EXPECT_NE(r.out.find(flag), std::string::npos) << flag;
}

}  // namespace

namespace {

// 14400 frames make four minutes at 60 frames a second. The outcome is judged by thresholds rather
// than an exact end state, except for the first house and the tutorial, which must be complete.
TEST_F(Driver, TheGreedyBotPlaysOnFromTheSplashBuildingBetweenLevels) {
    // Four minutes of play from a first start: the consent form, level 1, Next to the islands,
    // the balls spent on the first house, play, and on with the next levels.
    Outcome r = App({"--headless", "--save", "save.db", "--seed", "4", "--bot", "greedy", "--frames", "14400",
                     "--dump", "d.json"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("greedy bot:"), std::string::npos) << r.err;
    json d = Dump("d.json");
    EXPECT_GE(d["level"].get<int>(), 3) << "at least two levels passed";

    // The bot's run may end on a board, so a second run on the same save opens the islands and
    // dumps them. What it shows has therefore also survived a restart.
    r = App({"--headless", "--save", "save.db", "--script", "-", "--dump", "i.json"}, "load-scene 1\nwait 1\n");
    ASSERT_EQ(r.status, 0) << r.err;
    json islands = Dump("i.json");
    const auto& first = islands["islands"][0]["houses"][0];
    EXPECT_EQ(first["stored"], first["price"]);
    EXPECT_TRUE(first["finished"].get<bool>());
    // Building went on past the first house: once its price was met, further balls went into the
    // second.
    EXPECT_GT(islands["islands"][0]["houses"][1]["stored"].get<int>(), 0);
    // The first house led it through the harvest tutorial, whose tree it harvested.
    EXPECT_EQ(islands["pp"]["_TreeTurialPlayed"], 1);
    EXPECT_EQ(islands["tutorial"], "done");
    // Only the presence of this key is checked, not its value.
    EXPECT_TRUE(islands["pp"].contains("0_0"));
}

}  // namespace
