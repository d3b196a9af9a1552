#pragma once
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Ref.h"

namespace game {

// Chooses the runner track: each time the runner world becomes active it hides every level
// root and shows the one for the number of runs completed so far (CurrenRunnertLevel), which
// lays that track's pickups afresh.
class Runner_Level_Manager : public pf::Component {
public:
    static pf::Ref<Runner_Level_Manager> Instance;

    std::vector<pf::Ref<pf::Object>> Levels;

    // Index into Levels that a run with this many completed runs before it uses (-1: no levels).
    static int Level_Index(int completedRuns, int levelCount);
    // The level shown now, or -1.
    int Shown_Level() const { return shown_; }

    void awake() override;
    void onEnable() override;
    void onDestroy() override;

private:
    int shown_ = -1;
};

}  // namespace game
