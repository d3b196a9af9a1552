/*
 * Pins the contract between PP's integer values and the key-value store behind them. A table pairs
 * each value with a literal key and default, and two tests walk it, one on an empty store and one
 * across a close and reopen of a save file; the rest each fix a single rule. PP's binding is
 * shared static state, so a test binds a store before it reads or writes, and the fixture unbinds
 * afterwards.
 */
#include "core/PP.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/store/SqliteStore.h"

using game::PP;

namespace {

struct Property {
    // Held by reference, so filling the table reads no store. Calling the value with no argument
    // reads it, and with one argument writes it.
    const PP::Value& value;
    const char* key;
    int32_t fallback;
};

// Every value of the player's state with its key and the default read on a fresh install.
const std::vector<Property> kProperties = {
    {PP::PlayerCash, "_PlayerCash", 0},
    {PP::CurrentLevel, "_CurrentLevel", 0},
    {PP::CurrenRunnertLevel, "_CurrenRunnertLevel", 0},
    {PP::Runner_DifficultyLevel, "_Runner_DifficultyLevel", 1},
    {PP::LevelsIntervalForNewChip, "_LevelsIntervalForNewChip", 4},
    {PP::SpawnMode_Level, "_SpawnMode_Level", 0},
    {PP::SpawnMode_Level_StartingChips, "_SpawnMode_Level_StartingChips", 4},
    {PP::TreisInterval_ForgridOpenTopChips, "_TreisInterval_ForgridOpenTopChips", 3},
    {PP::PlayerHandPowerUp, "_PlayerHandPowerUp", 0},
    {PP::PlayerHammerPowerUp, "_PlayerHammerPowerUp", 0},
    {PP::PlayerRenewStackPowerUp, "_PlayerRenewStackPowerUp", 0},
    {PP::PlayerBalls, "_PlayerBalls", 0},
    {PP::IslandHouses_Maxed, "_IslandHouses_Maxed", 0},
    {PP::PlayerVibrationState, "_PlayerVibrationState", 0},
    {PP::PlayerMusicState, "_PlayerMusicState", 0},
    {PP::PlayerSoundState, "_PlayerSoundState", 0},
    {PP::DefaultTreeHarvestTimeInMinutes, "_DefaultTreeHarvestTimeInMinutes", 60},
    {PP::TreeTurialPlayed, "_TreeTurialPlayed", 0},
    {PP::FirstStackHintPlayed, "_FirstStackHintPlayed", 0},
    {PP::FirstLevelThreshold, "_FirstLevelValueThreshold", 12},
    {PP::FirstLevelThreshold_Value, "_FirstLevelThreshold_Value", 2},
};

class PlayerState : public ::testing::Test {
protected:
    // Also runs after a failed ASSERT and after tests that have already unbound, so unbinding
    // twice must be harmless. Stores local to a test body are gone by now, so unbind must not use
    // them.
    void TearDown() override { PP::unbind(); }
};

TEST_F(PlayerState, FreshStoreReadsEveryDefaultUnderItsKey) {
    auto store = std::make_shared<pf::MemoryStore>();
    PP::bind(store);
    for (const auto& p : kProperties) {
        EXPECT_EQ(p.value.key, p.key);
        EXPECT_EQ(p.value(), p.fallback) << p.key;
    }
    // A default written back on reading would freeze it in the save, and a later change of that
    // default would not reach the player.
    EXPECT_TRUE(store->all().empty()) << "reading writes nothing";
}

TEST_F(PlayerState, EveryValueSurvivesReopeningTheSaveFile) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("stackisles_pp_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                      "_" + std::to_string(uintptr_t(this)));
    // An old folder of the same name could hold a save that hides a lost write.
    std::filesystem::remove_all(dir);
    pf::Log log;
    {
        auto opened = pf::SqliteStore::open(dir / "save.db", log);
        ASSERT_TRUE(opened.persistent);
        PP::bind(opened.store);
        int32_t v = -3;  // no range is enforced: negatives are kept as written
        // The 21 entries get -3 to 17 in table order. No two are equal, so two values sharing a
        // key would clash, and none matches its own default, so a lost write shows too.
        for (const auto& p : kProperties) p.value(v++);
        // Let go before the block closes the first store, so that the values below come from the
        // file.
        PP::unbind();
    }
    auto reopened = pf::SqliteStore::open(dir / "save.db", log);
    ASSERT_TRUE(reopened.persistent);
    PP::bind(*reopened.store);
    int32_t v = -3;
    for (const auto& p : kProperties) EXPECT_EQ(p.value(), v++) << p.key;
    PP::unbind();
    // The store is released after PP lets go of it and before its folder is deleted.
    reopened.store.reset();
    std::filesystem::remove_all(dir);
}

TEST_F(PlayerState, ThresholdIsStoredUnderItsOwnSpelling) {
    pf::MemoryStore store;
    PP::bind(store);
    PP::FirstLevelThreshold(5);
    EXPECT_EQ(store.getInt("_FirstLevelValueThreshold"), 5);
    EXPECT_FALSE(store.hasKey("_FirstLevelThreshold"));
}

TEST_F(PlayerState, NothingIsCachedBetweenStoreAndReader) {
    pf::MemoryStore store;
    PP::bind(store);
    EXPECT_EQ(PP::LevelsIntervalForNewChip(), 4);
    store.setInt("_LevelsIntervalForNewChip", 6);  // as remote tuning writes it
    EXPECT_EQ(PP::LevelsIntervalForNewChip(), 6);
    PP::CurrentLevel(PP::CurrentLevel() + 1);
    EXPECT_EQ(store.getInt("_CurrentLevel"), 1);
}

TEST_F(PlayerState, TogglesAreOnWhileTheirCountIsOdd) {
    const std::pair<int32_t, bool> cases[] = {{0, false}, {1, true}, {2, false}, {3, true}, {-1, true}};
    // In C++ -1 % 2 is -1, so an oddness test written as == 1 would wrongly call -1 off.
    for (auto [count, on] : cases) EXPECT_EQ(PP::Is_On(count), on) << count;
}

TEST_F(PlayerState, KeysOwnedElsewhereAreSpelledOnce) {
    EXPECT_EQ(PP::Island_Key(3), "Island_3");
    EXPECT_EQ(PP::Island_House_Key(3, 12), "Island_3_House_12");
    EXPECT_EQ(PP::ChipsFromRunner_Key, "_ChipsFromRunner");
}

TEST_F(PlayerState, WithNoStoreBoundReadsAndWritesAreRefusedNamingTheKey) {
    pf::MemoryStore store;
    PP::bind(store);
    // Binding first gives the last check a former store that a stray write could have reached.
    PP::unbind();
    // A write with nowhere to go is an error, not a value kept in a scratch store until exit.
    try {
        PP::PlayerCash(40);
        ADD_FAILURE() << "the write was taken";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("_PlayerCash"), std::string::npos) << e.what();
    }
    EXPECT_THROW(PP::CurrentLevel(), std::logic_error);
    EXPECT_THROW(PP::store(), std::logic_error);
    EXPECT_FALSE(store.hasKey("_PlayerCash")) << "nor did it reach the former store";
}

}  // namespace
