/*
 * Slides the island row one place either way for the browse arrows, and brings the background,
 * arrows, name and harvest panel in line with the island now in view.
 */
#include "meta/Island_Manager.h"
#include "platform/object/Object.h"
#include "platform/tween/Tween.h"

namespace game {

namespace {

// There is no range check here: the arrows are hidden at the ends of the row.
void Browse(Island_Manager& m, int step) {
    // The target below is counted from the row's present x, so a step taken mid-slide would stop
    // between islands. From -10 with a gap of 10, forward gives -20.
    if (m.isMovingIslands) return;
    m.Island_Infront += step;
    m.Activate_Island_BGs(m.Island_Infront);
    m.isMovingIslands = true;
    pf::Ref<Island_Manager> self(m);
    auto& row = m.gameObject();
    auto& tweens = m.world().service<pf::Tweens>();
    const float x = row.transform().position().x - float(step) * m.Island_Move_Gap;
    auto done = [self] {
        if (self) self->isMovingIslands = false;
    };
    if (step > 0)
        tweens.moveLocalX(row, x, m.Island_Move_Time).onComplete(done);
    else
        tweens.moveX(row, x, m.Island_Move_Time).onComplete(done);
    m.Update_Buttons_Activation();
    m.CheckForHarvestCompletion();
}

}  // namespace

void Island_Manager::MoveIsland_Forward() {
    Browse(*this, +1);
}

void Island_Manager::MoveIsland_Backward() {
    Browse(*this, -1);
}

}  // namespace game
