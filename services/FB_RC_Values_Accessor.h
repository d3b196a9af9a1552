#pragma once
// Copies the remotely tuned difficulty values into the save store, under the keys PP reads.
// One fetch-and-apply cycle runs each time the component is created; only the keys the service
// holds are written.
#include <array>
#include <memory>

#include "platform/object/Component.h"
#include "platform/sdk/RemoteConfig.h"

namespace game {

class FB_RC_Values_Accessor : public pf::Component {
public:
    // Remote and stored key alike, in the order they are written.
    // The tuned keys in the order they are written, each with the range of values the game
    // can play with: a value outside it (a colour count of -2147483648 makes every offer red)
    // is logged and the stored value kept.
    struct Tuned {
        const char* key;
        int32_t lowest, highest;
    };
    static constexpr std::array<Tuned, 6> kKeys = {{
        {"_LevelsIntervalForNewChip", 1, 1000},           // levels between new colours
        {"_SpawnMode_Level_StartingChips", 1, 10},        // colours at the start (of ten)
        {"_TreisInterval_ForgridOpenTopChips", 0, 1000},  // offers between helped ones; 0: never
        {"_DefaultTreeHarvestTimeInMinutes", 1, 43200},   // up to 30 days
        {"_FirstLevelValueThreshold", 0, 100000},         // a level index
        {"_FirstLevelThreshold_Value", 0, 1000},          // becomes the interval above
    }};

    // Ends (isCompleted) once FetchComplete has run.
    struct Task {
        bool isCompleted = false;
    };

    void awake() override;
    std::shared_ptr<const Task> CheckRemoteConfigValues();

private:
    void FetchComplete(pf::sdk::TaskResult fetchTask, const std::shared_ptr<Task>& cycle);
    void apply();
};

}  // namespace game
