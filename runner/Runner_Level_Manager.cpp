/*
 * Maps the stored run count to one level root and makes it the one shown, looping through the list
 * when the runs outnumber the levels.
 */
#include "runner/Runner_Level_Manager.h"

#include "core/PP.h"
#include "platform/object/World.h"

namespace game {

pf::Ref<Runner_Level_Manager> Runner_Level_Manager::Instance;

int Runner_Level_Manager::Level_Index(int completedRuns, int levelCount) {
    if (levelCount <= 0) return -1;
    // The store enforces no range: a negative count still picks a level.
    const int k = completedRuns % levelCount;
    // The remainder keeps the sign: with 3 levels, 7 gives 1 and -1 gives 2.
    return k < 0 ? k + levelCount : k;
}

void Runner_Level_Manager::awake() {
    Instance = this;
}

void Runner_Level_Manager::onEnable() {
    const int k = Level_Index(PP::CurrenRunnertLevel(), int(Levels.size()));
    if (k < 0) {
        world().log().error("Runner_Level_Manager: no runner levels are set; the runner has no track");
        return;
    }
    for (auto& level : Levels)
        if (level) level->setActive(false);
    shown_ = k;
    if (auto& level = Levels[size_t(k)]) level->setActive(true);
}

void Runner_Level_Manager::onDestroy() {
    // A newer manager that took over Instance is left in place.
    if (Instance.get() == this) Instance.reset();
}

}  // namespace game
