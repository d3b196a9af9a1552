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
    static constexpr std::array<const char*, 6> kKeys = {
        "_LevelsIntervalForNewChip",          "_SpawnMode_Level_StartingChips",
        "_TreisInterval_ForgridOpenTopChips", "_DefaultTreeHarvestTimeInMinutes",
        "_FirstLevelValueThreshold",          "_FirstLevelThreshold_Value"};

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
