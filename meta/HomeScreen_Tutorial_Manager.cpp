#include "meta/HomeScreen_Tutorial_Manager.h"

namespace game {

pf::Ref<HomeScreen_Tutorial_Manager> HomeScreen_Tutorial_Manager::Instancs;

void HomeScreen_Tutorial_Manager::awake() {
    Instancs = this;
}

void HomeScreen_Tutorial_Manager::onDestroy() {
    if (Instancs.get() == this) Instancs.reset();
}

void HomeScreen_Tutorial_Manager::HouseCompleted() {}

}  // namespace game
