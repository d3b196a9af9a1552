/*
 * Checks how tuning values travel from a remote config file through FB_RC_Values_Accessor into the
 * game's store. A test writes a JSON file, adds the accessor component, runs the world for a
 * second so that the fetch cycle completes, then reads the store and the log. Accepted values
 * overwrite stored ones, while rejected, missing or unfetched ones leave the store as it was.
 * Tests that loop over cases share one store and log, so they reset both the seeded value and the
 * log for each case.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include "platform/clock/WallClock.h"
#include "platform/clock/WallClockService.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/TestRemoteConfig.h"
#include "services/FB_RC_Values_Accessor.h"
#include "tests/support/Harness.h"

namespace {

namespace fs = std::filesystem;
using pf::sdk::FetchOutcome;

// Supplies a world whose remote config reads from a private temporary file. The file does not
// exist until write() is called.
struct RemoteTuning : ::testing::Test {
    testing_support::Harness h;
    pf::sdk::Sdk& sdk = pf::sdk::Sdk::of(h.world);
    pf::sdk::TestRemoteConfig& rc = *sdk.testRemoteConfig();
    // The process id and test name keep tests that run in parallel from sharing a file.
    fs::path file = fs::temp_directory_path() /
                    ("stackisles_rc_" + std::to_string(::getpid()) + "_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json");

    RemoteTuning() {
        // A fixed time makes the last fetch time in the log predictable, so its full line can be
        // compared.
        pf::WallClockService::of(h.world).setSource(std::make_shared<pf::FakeWallClock>(pf::LocalDateTime{2025, 3, 4, 5, 6, 7}));
        rc.config.path = file.string();
    }
    // Removing a file that is not there is no error, so this also suits a test that ends without
    // one.
    ~RemoteTuning() override { fs::remove(file); }
    // Opening truncates the old content, and the temporary stream closes at the end of the
    // statement, so the file is complete before a fetch reads it.
    void write(const std::string& text) { std::ofstream(file) << text; }
    std::vector<std::string> errors() {
        std::vector<std::string> out;
        for (auto& l : h.world.log().lines())
            if (l.level == pf::LogLevel::Error) out.push_back(l.text);
        return out;
    }
};

TEST_F(RemoteTuning, StoresTheLowThirtyTwoBitsOfEveryKeyInOrder) {
    // The first number is 2^32 + 5, so its low 32 bits give 5. The third value is a string and is
    // still stored as the integer 6.
    write(R"({"_LevelsIntervalForNewChip": 4294967301, "_SpawnMode_Level_StartingChips": 3,
              "_TreisInterval_ForgridOpenTopChips": "6", "_DefaultTreeHarvestTimeInMinutes": 30,
              "_FirstLevelValueThreshold": 4, "_FirstLevelThreshold_Value": 120})");
    h.world.createObject("RC").addComponent<game::FB_RC_Values_Accessor>();
    h.run(1);
    auto& st = h.world.store();
    EXPECT_EQ(st.getInt("_LevelsIntervalForNewChip"), 5);
    EXPECT_EQ(st.getInt("_SpawnMode_Level_StartingChips"), 3);
    EXPECT_EQ(st.getInt("_TreisInterval_ForgridOpenTopChips"), 6);
    EXPECT_EQ(st.getInt("_DefaultTreeHarvestTimeInMinutes"), 30);
    EXPECT_EQ(st.getInt("_FirstLevelValueThreshold"), 4);
    EXPECT_EQ(st.getInt("_FirstLevelThreshold_Value"), 120);
    EXPECT_TRUE(
        h.world.log().contains("Remote data loaded and ready for use. Last fetch time 2025-03-04 05:06:07."));
    EXPECT_TRUE(errors().empty());
}

// A tuned value the game cannot play with is logged and the stored value stands: the edges of
// each range are taken, one step beyond them is not.
TEST_F(RemoteTuning, AValueOutOfRangeIsLoggedAndTheStoredOneKept) {
    struct Case {
        const char* key;
        // Wider than the stored 32-bit value, so a case can hold a number that changes when it is
        // cut down.
        int64_t remote;
        bool taken;
    };
    const Case cases[] = {
        {"_SpawnMode_Level_StartingChips", 2147483648, false},  // the low bits: -2147483648
        {"_SpawnMode_Level_StartingChips", 0, false},
        {"_SpawnMode_Level_StartingChips", 1, true},
        {"_SpawnMode_Level_StartingChips", 10, true},
        {"_SpawnMode_Level_StartingChips", 11, false},
        {"_LevelsIntervalForNewChip", 0, false},
        {"_LevelsIntervalForNewChip", 1000, true},
        {"_TreisInterval_ForgridOpenTopChips", -1, false},
        {"_TreisInterval_ForgridOpenTopChips", 0, true},
        {"_DefaultTreeHarvestTimeInMinutes", 0, false},
        {"_DefaultTreeHarvestTimeInMinutes", 43200, true},
        {"_DefaultTreeHarvestTimeInMinutes", 43201, false},
        {"_FirstLevelValueThreshold", -4, false},
        {"_FirstLevelThreshold_Value", 1001, false},
    };
    // Each case writes a file with a single key and uses a new accessor, so a warning or a stored
    // value can be traced to that key.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.remote));
        h.world.log().clear();
        write("{\"" + std::string(c.key) + "\": " + std::to_string(c.remote) + "}");
        // 7 does not occur among the remote values, so finding it afterwards means that the stored
        // value was kept.
        h.world.store().setInt(c.key, 7);
        auto& acc = h.world.createObject("RC").addComponent<game::FB_RC_Values_Accessor>();
        h.run(1);
        // Repeats the cut to 32 bits: 2147483648 becomes -2147483648, while -4 stays -4. The range
        // check applies to this reduced value, and the warning prints it too.
        const int32_t low = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(c.remote)));
        EXPECT_EQ(h.world.store().getInt(c.key), c.taken ? low : 7);
        bool warned = false;
        for (const auto& l : h.world.log().lines())
            warned = warned || (l.level == pf::LogLevel::Warning &&
                                l.text.rfind("Remote tuning: " + std::string(c.key) + " = " + std::to_string(low) +
                                                 " is out of range", 0) == 0);
        // The warning and the rejection must go together: an accepted value logs no warning, and a
        // refused one is never dropped silently.
        EXPECT_EQ(warned, !c.taken);
        // Removes the accessor so that it does not linger into the next case.
        h.world.destroy(acc.gameObject());
    }
}

// Holds one key in the file and leaves five out. Two of those were stored before and keep their
// values; the other three must not be created, because a written 0 would override the default that
// readers use for an absent key.
TEST_F(RemoteTuning, AKeyTheServiceDoesNotHoldKeepsItsStoredValueOrDefault) {
    write(R"({"_LevelsIntervalForNewChip": 9})");
    auto& st = h.world.store();
    st.setInt("_SpawnMode_Level_StartingChips", 4);
    st.setInt("_FirstLevelThreshold_Value", 77);
    h.world.createObject("RC").addComponent<game::FB_RC_Values_Accessor>();
    h.run(1);
    EXPECT_EQ(st.getInt("_LevelsIntervalForNewChip"), 9);
    EXPECT_EQ(st.getInt("_SpawnMode_Level_StartingChips"), 4);
    EXPECT_EQ(st.getInt("_FirstLevelThreshold_Value"), 77);
    // Never stored before: still absent, so the readers keep their defaults.
    for (const char* key : {"_TreisInterval_ForgridOpenTopChips", "_DefaultTreeHarvestTimeInMinutes",
                            "_FirstLevelValueThreshold"})
        EXPECT_FALSE(st.hasKey(key)) << key;
    EXPECT_TRUE(errors().empty());
}

// Covers fetches that end badly, stay pending or never finish, and files that are missing or
// malformed. Each must log exactly one error and leave the store alone.
TEST_F(RemoteTuning, AnUnsuccessfulFetchWritesNothing) {
    struct Case {
        FetchOutcome outcome;
        const char* fileText;  // nullptr: no file at all
        std::string error;
    };
    // The first three cases use a valid empty object, so the error can come from the forced
    // outcome alone. The last two let the file decide, and an absent or unparsable file counts as
    // a failure.
    const Case cases[] = {
        {FetchOutcome::Failure, "{}", "FetchComplete was unsuccessful\nLastFetchStatus: Failure"},
        {FetchOutcome::Pending, "{}", "FetchComplete was unsuccessful\nLastFetchStatus: Pending"},
        {FetchOutcome::Unfinished, "{}", "Retrieval hasn't finished."},
        {FetchOutcome::FromFile, nullptr, "FetchComplete was unsuccessful\nLastFetchStatus: Failure"},
        {FetchOutcome::FromFile, "{not json", "FetchComplete was unsuccessful\nLastFetchStatus: Failure"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error + (c.fileText ? c.fileText : " (no file)"));
        h.world.log().clear();
        // Without this, the case that needs no file would find the one left by the case before it.
        fs::remove(file);
        if (c.fileText) write(c.fileText);
        rc.config.outcome = c.outcome;
        h.world.store().setInt("_LevelsIntervalForNewChip", 3);
        auto& acc = h.world.createObject("RC").addComponent<game::FB_RC_Values_Accessor>();
        h.run(1);
        EXPECT_EQ(errors(), std::vector<std::string>{c.error});
        EXPECT_EQ(h.world.store().getInt("_LevelsIntervalForNewChip"), 3);
        // This key is not stored anywhere in the test, so its presence would reveal a write.
        EXPECT_FALSE(h.world.store().hasKey("_FirstLevelThreshold_Value"));
        h.world.destroy(acc.gameObject());
    }
}

// Extreme input must end in a warning that gives the file's path and the reason, with the stored
// value unchanged.
TEST_F(RemoteTuning, AHostileFileIsANamedWarningAndWritesNothing) {
    struct Case {
        const char* name;
        std::string text;
        std::string says;
    };
    // The first text opens 100000 arrays, far beyond the limit of 64 levels, so parsing has to
    // stop early instead of recursing to the end. The second holds 1e999, while the largest double
    // is about 1.8e308.
    const Case cases[] = {
        {"deep nesting", R"({"_LevelsIntervalForNewChip": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
         "is not valid JSON: nested deeper than 64 levels"},
        {"number beyond a double", R"({"_LevelsIntervalForNewChip": 1e999})", "is not valid JSON: number overflow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.world.log().clear();
        write(c.text);
        h.world.store().setInt("_LevelsIntervalForNewChip", 3);
        auto& acc = h.world.createObject("RC").addComponent<game::FB_RC_Values_Accessor>();
        h.run(1);
        // Searches for the message anywhere in the line, unlike the range test above, which
        // requires it at the start.
        bool named = false;
        for (const auto& l : h.world.log().lines())
            named = named || (l.level == pf::LogLevel::Warning &&
                              l.text.find("Remote config: " + file.string() + " " + c.says) != std::string::npos);
        EXPECT_TRUE(named);
        EXPECT_EQ(h.world.store().getInt("_LevelsIntervalForNewChip"), 3);
        h.world.destroy(acc.gameObject());
    }
}

// Other tests get their values without calling this method, so the stored 15 alone would not prove
// that the returned task works. The test therefore also checks that the task is open on return and
// completed once the world has run.
TEST_F(RemoteTuning, TheReturnedTaskEndsWhenTheCycleHasRun) {
    write(R"({"_FirstLevelValueThreshold": 15})");
    auto& acc = h.world.createObject("RC").addComponent<game::FB_RC_Values_Accessor>();
    auto task = acc.CheckRemoteConfigValues();
    EXPECT_FALSE(task->isCompleted);
    h.run(1);
    EXPECT_TRUE(task->isCompleted);
    EXPECT_EQ(h.world.store().getInt("_FirstLevelValueThreshold"), 15);
}

}  // namespace
