/*
 * Reads the island screen's state from its singletons and the save store and writes it into the
 * dump. The island and panel managers and the tutorial may each be absent; the values that depend
 * on them then become null or empty lists, so the keys stay the same on any screen. Saved values
 * stand beside what the scene objects show, which lets a reader of the dump compare the two.
 */
#include "app/Islands_Dump.h"

#include "core/PP.h"
#include "meta/Fruit_Tree.h"
#include "meta/HomeScreen_Tutorial_Manager.h"
#include "meta/Island.h"
#include "meta/Island_Manager.h"
#include "meta/Panel_Manager.h"
#include "platform/object/Object.h"

namespace game {

void Add_Islands_Dump(nlohmann::ordered_json& d) {
    using json = nlohmann::ordered_json;
    auto manager = Island_Manager::Instance;
    auto panels = Panel_Manager::instance;
    json face = nullptr;
    // The build panel is tested first and wins if both panels are active.
    if (panels && panels->Panel_Filler && panels->Panel_Filler->activeSelf())
        face = "Build";
    else if (panels && panels->Panel_HomeScreen && panels->Panel_HomeScreen->activeSelf())
        face = "Home";
    d["face"] = face;
    // Wrapping both branches in json gives the conditional one type and keeps "no manager" (null)
    // apart from a real index of 0.
    d["currentIsland"] = manager ? json(manager->Current_Island) : json(nullptr);
    d["islandInFront"] = manager ? json(manager->Island_Infront) : json(nullptr);
    d["isMovingIslands"] = manager ? json(manager->isMovingIslands) : json(nullptr);
    json islands = json::array();
    if (manager)
        for (int32_t n = 0; n < manager->Island_Count(); ++n) {
            const Island* island = manager->Island_At(n);
            // Empty slots are skipped, so an entry's place in the list may differ from its index;
            // the number field carries the index.
            if (!island) continue;
            json houses = json::array();
            for (int32_t h = 0; h < island->House_Count(); ++h) {
                const House* house = island->Houses[size_t(h)].get();
                if (!house) continue;
                const bool shown = house->gameObject().activeSelf();
                // A house counts as being built while it is shown with its canvas active.
                // Otherwise the percentage is null, so leftover label text is not reported.
                const bool building =
                    shown && house->Canvas_Gameobject && house->Canvas_Gameobject->activeSelf();
                houses.push_back(
                    {{"price", island->Price(h)},
                     {"stored", PP::store().getInt(PP::Island_House_Key(n, h), 0)},
                     {"shown", shown},
                     {"finished", house->HouseCompleted},
                     {"percentage", building && house->Text_Percentage ? json(house->Text_Percentage->text)
                                                                       : json(nullptr)}});
            }
            islands.push_back({{"number", n},
                               {"name", island->Island_Name},
                               {"unlocked", PP::store().getFloat(PP::Island_Key(n), 0) == 1.0f},
                               {"houses", houses}});
        }
    d["islands"] = islands;

    // The fruit trees that show (those beside finished houses of open islands).
    json trees = json::array();
    json notifiers = json::array();
    if (manager) {
        for (int32_t n = 0; n < manager->Island_Count(); ++n) {
            const Island* island = manager->Island_At(n);
            if (!island) continue;
            for (const Fruit_Tree* t : island->gameObject().getComponentsInChildren<Fruit_Tree>(true)) {
                // Testing the whole hierarchy leaves out a tree whose own object is active but
                // whose parent is hidden.
                if (t->treeID.empty() || !t->gameObject().activeInHierarchy()) continue;
                // The countdown is given only while the tree's time canvas is active, and is null
                // otherwise.
                const bool counting = t->Canvas_Time && t->Canvas_Time->activeSelf();
                trees.push_back({{"treeID", t->treeID},
                                 {"stored", PP::store().hasKey(t->treeID) ? json(PP::store().getString(t->treeID))
                                                                         : json(nullptr)},
                                 {"IsReadyForHarvest", t->IsReadyForHarvest},
                                 {"countdown", counting ? json(t->Countdown()) : json(nullptr)}});
            }
        }
        // Lists the indexes of the active notifiers, not their states: if just 0 and 2 are active,
        // the result is [0, 2].
        for (size_t n = 0; n < manager->Island_Notifiers.size(); ++n)
            if (manager->Island_Notifiers[n] && manager->Island_Notifiers[n]->activeSelf()) notifiers.push_back(n);
    }
    d["trees"] = trees;
    d["notifiers"] = notifiers;
    // Three outcomes: null when the reference is empty, otherwise true or false from the object's
    // own active flag, whatever its parents' state.
    auto shown = [](const pf::Ref<pf::Object>& o) { return o ? json(o->activeSelf()) : json(nullptr); };
    d["exclamation"] = manager ? shown(manager->Image_Exclamation) : json(nullptr);
    d["harvestPanel"] = panels ? shown(panels->Panel_Harvest) : json(nullptr);
    auto tutorial = HomeScreen_Tutorial_Manager::Instancs;
    d["tutorial"] = tutorial ? json(HomeScreen_Tutorial_Manager::Step_Name(tutorial->Step())) : json(nullptr);
}

}  // namespace game
