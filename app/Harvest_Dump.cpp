/*
 * Copies the carried chips, the waiting sets and the display stacks from the live world into the
 * runner's JSON object. Each of the three parts starts as an empty array, so its key is present
 * even when the object it is read from does not exist. The world is only looked at, and the
 * showcase comes last because its absence ends the function.
 */
#include "app/Harvest_Dump.h"

#include <cmath>

#include "board/Chip.h"
#include "board/Chip_Stack.h"
#include "input/Chip_Stack_Generator.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/object/World.h"
#include "runner/ChipsFollower.h"
#include "runner/ChipsShowcaseAdjuster.h"

namespace game {

void Add_Harvest_Dump(pf::World& world, nlohmann::ordered_json& runner) {
    nlohmann::ordered_json trail;
    trail["chips"] = nlohmann::ordered_json::array();
    trail["records"] = nlohmann::ordered_json::array();
    if (auto* f = world.findObjectOfType<ChipsFollower>(true)) {
        for (auto& c : f->chips) {
            const Chip* chip = c ? c->getComponent<Chip>() : nullptr;
            // A missing object or Chip is written as 0 instead of being skipped, so the colours
            // after it keep their positions.
            trail["chips"].push_back(chip ? toInt(chip->Chip_Color) : 0);
        }
        for (const auto& record : f->Chips_Array) {
            auto r = nlohmann::ordered_json::array();
            for (auto color : record) r.push_back(toInt(color));
            trail["records"].push_back(r);
        }
    }
    runner["trail"] = trail;

    runner["Chips_Sets"] = nlohmann::ordered_json::array();
    if (auto g = Chip_Stack_Generator::Instance)
        for (const auto& set : g->Chips_Sets) runner["Chips_Sets"].push_back(set);

    // Each display stack: its chips, whether Continue takes it, and where to tap it (pixels of
    // the 1080x1920 reference frame) while the results show.
    runner["showcase"] = nlohmann::ordered_json::array();
    auto* show = world.findObjectOfType<ChipsShowcaseAdjuster>(true);
    // The empty showcase array is already in place, so leaving here still gives a complete object.
    if (!show) return;
    const auto& screen = world.service<pf::Screen>();
    for (auto& s : show->Chip_Stacks) {
        if (!s) continue;
        nlohmann::ordered_json j;
        j["chips"] = nlohmann::ordered_json::array();
        if (auto* stack = s->getComponentInChildren<Chip_Stack>(true))
            for (const Chip* c : stack->chip_stack)
                if (c) j["chips"].push_back(toInt(c->Chip_Color));
        j["taken"] = ChipsShowcaseAdjuster::Taken(*s);
        // Stays null unless the showcase camera is active and the screen has a size, which also
        // keeps the divisions below from dividing by zero.
        j["at"] = nullptr;
        if (show->Camera && show->Camera->gameObject().activeInHierarchy() && screen.width > 0 && screen.height > 0) {
            const glm::vec3 p = show->Camera->worldToScreenPoint(s->transform().position());
            // On a 540x960 screen the point (270, 480) becomes (540, 960).
            j["at"] = {std::round(p.x * 1080.0f / float(screen.width)), std::round(p.y * 1920.0f / float(screen.height))};
        }
        runner["showcase"].push_back(j);
    }
}

}  // namespace game
