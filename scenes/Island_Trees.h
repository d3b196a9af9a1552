#pragma once
#include <vector>

#include "platform/object/Object.h"
#include "platform/object/World.h"

namespace game {

class Island_Manager;
class Panel_Manager;
class HomeScreen_Tutorial_Manager;

// Apples on a ripe tree: a harvest pays one coin each.
inline constexpr int Tree_Apples = 5;

// What Build_Island_Trees made.
struct Island_Trees_Objects {
    pf::Object* harvestButton = nullptr;  // Button_Harvest
    pf::Object* notifierPanel = nullptr;  // Panel_Notifiers
    HomeScreen_Tutorial_Manager* tutorial = nullptr;
};

// The island screen's fruit: a tree beside every house (apples, countdown), the coin counter
// and the coin layer, the harvest panel with its button and the sickle, the notifier list with
// the home marks, and the harvest tutorial's pop-ups. Call inside buildIslandScene once the
// islands, faces and managers exist.
Island_Trees_Objects Build_Island_Trees(pf::World& world, Island_Manager& manager, Panel_Manager& panels,
                                        pf::Object& canvas, pf::Object& homePanel,
                                        const std::vector<pf::Object*>& islands);

}  // namespace game
