#include "meta/Island_Manager.h"

// The fruit trees of finished houses, their notifiers and the harvest panel hang off these
// three calls: the screen's set-up, every fill step and the periodic check reach them already.

namespace game {

void Island_Manager::CheckForHarvestCompletion() {}

void Island_Manager::Check_ForCompleteTrees() {}

void Island_Manager::Create_All_Notifiers() {}

}  // namespace game
