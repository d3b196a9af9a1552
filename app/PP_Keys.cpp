#include "app/PP_Keys.h"

namespace game {

const std::vector<PP_Key>& PP_Keys() {
    static const std::vector<PP_Key> keys = {
        {"PlayerCash", &PP::PlayerCash},
        {"CurrentLevel", &PP::CurrentLevel},
        {"CurrenRunnertLevel", &PP::CurrenRunnertLevel},
        {"Runner_DifficultyLevel", &PP::Runner_DifficultyLevel},
        {"LevelsIntervalForNewChip", &PP::LevelsIntervalForNewChip},
        {"SpawnMode_Level", &PP::SpawnMode_Level},
        {"SpawnMode_Level_StartingChips", &PP::SpawnMode_Level_StartingChips},
        {"TreisInterval_ForgridOpenTopChips", &PP::TreisInterval_ForgridOpenTopChips},
        {"PlayerHandPowerUp", &PP::PlayerHandPowerUp},
        {"PlayerHammerPowerUp", &PP::PlayerHammerPowerUp},
        {"PlayerRenewStackPowerUp", &PP::PlayerRenewStackPowerUp},
        {"PlayerBalls", &PP::PlayerBalls},
        {"IslandHouses_Maxed", &PP::IslandHouses_Maxed},
        {"PlayerVibrationState", &PP::PlayerVibrationState},
        {"PlayerMusicState", &PP::PlayerMusicState},
        {"PlayerSoundState", &PP::PlayerSoundState},
        {"DefaultTreeHarvestTimeInMinutes", &PP::DefaultTreeHarvestTimeInMinutes},
        {"TreeTurialPlayed", &PP::TreeTurialPlayed},
        {"FirstLevelThreshold", &PP::FirstLevelThreshold},
        {"FirstLevelThreshold_Value", &PP::FirstLevelThreshold_Value},
    };
    return keys;
}

std::string Store_Key_For(std::string_view scriptKey) {
    for (const auto& k : PP_Keys())
        if (k.name == scriptKey) return std::string(k.value->key);
    return std::string(scriptKey);
}

}  // namespace game
