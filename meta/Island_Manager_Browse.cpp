#include "meta/HomeScreen_Tutorial_Manager.h"
#include "meta/Island_Manager.h"
#include "platform/object/Object.h"
#include "platform/tween/Tween.h"

namespace game {

namespace {

// There is no range check here: the arrows are hidden at the ends of the row.
void Browse(Island_Manager& m, int step) {
    if (m.isMovingIslands || m.Browsing_Held()) return;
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

bool Island_Manager::Browsing_Held() const {
    // The harvest tutorial talks about the tree of the first island: the row stays put for it.
    auto tutorial = HomeScreen_Tutorial_Manager::Instancs;
    return tutorial && tutorial->Holds_The_Screen();
}

void Island_Manager::Jump_To_Island(int32_t n) {
    if (!Island_At(n)) return;
    Island_Infront = n;
    Activate_Island_BGs(n);
    auto p = transform().position();
    p.x = -(Island_Move_Gap * float(n));
    transform().setPosition(p);
    Update_Buttons_Activation();
    CheckForHarvestCompletion();
}

void Island_Manager::MoveIsland_Forward() {
    Browse(*this, +1);
}

void Island_Manager::MoveIsland_Backward() {
    Browse(*this, -1);
}

}  // namespace game
