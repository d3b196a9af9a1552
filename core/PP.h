#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/KeyValueStore.h"

namespace game {

// The player's persistent values, each a 32-bit integer under a fixed key of the save store.
// Nothing is cached: every read and write goes to the store bound with PP::bind.
//
//   PP::bind(store);                              // once, by the app (tests: the harness store)
//   PP::CurrentLevel(PP::CurrentLevel() + 1);     // read, then write
//   store.getInt(PP::CurrentLevel.key);           // the key itself
//
// Declaring a Value below is all it takes: PP::Values() lists every one (the driver's dump and
// `set` read that list), under its property name (the key without its leading underscore,
// unless given).
//
// The app binds the save store before it builds the first scene and unbinds it once the world
// is gone. Reading or writing while no store is bound is a mistake of the caller, not a value
// to keep quietly somewhere: it throws std::logic_error naming the key.
class PP {
public:
    class Value {
    public:
        Value(std::string_view key, int32_t fallback);
        // For a key spelled unlike its property.
        Value(std::string_view name, std::string_view key, int32_t fallback);
        Value(const Value&) = delete;
        Value& operator=(const Value&) = delete;
        const std::string_view name;  // "CurrentLevel"
        const std::string_view key;   // "_CurrentLevel"
        const int32_t Default;        // read when the key is absent

        int32_t operator()() const;
        void operator()(int32_t value) const;
    };

    static inline const Value PlayerCash{"_PlayerCash", 0};
    static inline const Value CurrentLevel{"_CurrentLevel", 0};
    static inline const Value CurrenRunnertLevel{"_CurrenRunnertLevel", 0};
    static inline const Value Runner_DifficultyLevel{"_Runner_DifficultyLevel", 1};
    static inline const Value LevelsIntervalForNewChip{"_LevelsIntervalForNewChip", 4};
    static inline const Value SpawnMode_Level{"_SpawnMode_Level", 0};
    static inline const Value SpawnMode_Level_StartingChips{"_SpawnMode_Level_StartingChips", 4};
    static inline const Value TreisInterval_ForgridOpenTopChips{"_TreisInterval_ForgridOpenTopChips", 3};
    static inline const Value PlayerHandPowerUp{"_PlayerHandPowerUp", 0};
    static inline const Value PlayerHammerPowerUp{"_PlayerHammerPowerUp", 0};
    static inline const Value PlayerRenewStackPowerUp{"_PlayerRenewStackPowerUp", 0};
    static inline const Value PlayerBalls{"_PlayerBalls", 0};
    static inline const Value IslandHouses_Maxed{"_IslandHouses_Maxed", 0};
    static inline const Value PlayerVibrationState{"_PlayerVibrationState", 0};
    static inline const Value PlayerMusicState{"_PlayerMusicState", 0};
    static inline const Value PlayerSoundState{"_PlayerSoundState", 0};
    static inline const Value DefaultTreeHarvestTimeInMinutes{"_DefaultTreeHarvestTimeInMinutes", 60};
    static inline const Value TreeTurialPlayed{"_TreeTurialPlayed", 0};
    // 1 once the first stack has been placed on the first level (its hand hint is over).
    static inline const Value FirstStackHintPlayed{"_FirstStackHintPlayed", 0};
    // Stored under a key spelled unlike the property; remote tuning writes the same key.
    static inline const Value FirstLevelThreshold{"FirstLevelThreshold", "_FirstLevelValueThreshold", 12};
    static inline const Value FirstLevelThreshold_Value{"_FirstLevelThreshold_Value", 2};

    // Keys of the same store owned by other parts of the game, named here so none is reused.
    static std::string Island_Key(int island);                                   // float, 1 once complete
    static std::string Island_House_Key(int island, int house);                  // integer fill progress
    static constexpr std::string_view ChipsFromRunner_Key = "_ChipsFromRunner";  // deleted at quit
    // Each fruit tree's own treeID holds its timer start as "yyyy-MM-dd HH:mm:ss".

    // Every Value declared above, in declaration order.
    static const std::vector<const Value*>& Values();

    // Settings toggles count presses: on while the count is odd.
    static constexpr bool Is_On(int32_t toggle) { return (toggle & 1) != 0; }

    static void bind(std::shared_ptr<pf::KeyValueStore> store);
    // Not owned: the store must outlive its use through PP (or until the next bind).
    static void bind(pf::KeyValueStore& store);
    static void unbind();
    // The bound store; throws std::logic_error when none is bound.
    static pf::KeyValueStore& store();

    PP() = delete;

private:
    static pf::KeyValueStore& store(std::string_view key);
};

}  // namespace game
