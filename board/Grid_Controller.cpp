/*
 * Tracks the tiles of one board, ends the level when none is open, and lists the colours in play.
 * awake gathers the tiles and publishes the instance; start then sets up a repeating check that
 * stops itself after a failure verdict. Tiles are held as pf::Ref and tested before use, since a
 * tile may be gone by then.
 */
#include "board/Grid_Controller.h"

#include <algorithm>

#include "board/Chip.h"
#include "board/Chips_Data.h"
#include "board/Grid_Data.h"
#include "board/Grid_Tile.h"
#include "core/Game_Controller.h"
#include "platform/object/Object.h"

namespace game {

pf::Ref<Grid_Controller> Grid_Controller::instance;

namespace {

constexpr const char* kFailureTimer = "Check_ForFailure";

std::vector<game::Chip_Color> Distinct_Colors(const Chip_List& chips) {
    std::vector<game::Chip_Color> out;
    // A linear search keeps the order of first appearance: A, B, A gives A, B.
    for (const Chip* c : chips)
        if (std::find(out.begin(), out.end(), c->Chip_Color) == out.end()) out.push_back(c->Chip_Color);
    return out;
}

}  // namespace

void Grid_Controller::awake() {
    instance = this;
    Grid_Tiles.clear();
    for (Grid_Tile* t : gameObject().getComponentsInChildren<Grid_Tile>()) Grid_Tiles.emplace_back(t);
}

void Grid_Controller::start() {
    // Real time, like every board timer: a slowed game does not delay the verdict.
    invokeRepeating(
        kFailureTimer, 0.5, 0.5, [this] { Check_ForFailure(); }, pf::TimeKind::Real);
}

std::vector<Grid_Tile*> Grid_Controller::get_Grid_Tiles() const {
    std::vector<Grid_Tile*> out;
    out.reserve(Grid_Tiles.size());
    for (const auto& t : Grid_Tiles)
        if (t) out.push_back(t.get());
    return out;
}

void Grid_Controller::Check_ForFailure() {
    // Vanishing chips may free a tile, so the verdict waits for a later check.
    for (const auto& t : Grid_Tiles)
        if (t && t->Chips_Are_Being_Vanished) return;
    if (ReturnEmptyCells() > 0) return;
    if (auto hub = Game_Controller::instance) hub->MissionFail();
    // Ends the half-second repeats, so one lost board is not reported again and again.
    cancelInvoke(kFailureTimer);
}

int Grid_Controller::ReturnEmptyCells() {
    int open = 0;
    for (const auto& t : Grid_Tiles)
        if (t && t->Is_Open()) ++open;
    return open;
}

std::vector<game::Chip_Color> Grid_Controller::TypesOf_ChipsColors_Used() {
    Chips.clear();
    for (const auto& t : Grid_Tiles)
        if (t) Chips.insert(Chips.end(), t->Chips.begin(), t->Chips.end());
    return Distinct_Colors(Chips);
}

std::vector<game::Chip_Color> Grid_Controller::TypesOf_ChipsColors_WithOpenTiles() {
    Chips_WithOpenTiles.clear();
    for (const auto& t : Grid_Tiles) {
        if (!t || !t->ChipsPlaced) continue;
        // Takes the top chip alone: a tile of A, A, B with an empty neighbour adds B.
        if (t->Check_for_EmptyNeighbors() && !t->Chips.empty())
            Chips_WithOpenTiles.push_back(t->Chips.back());
    }
    return Distinct_Colors(Chips_WithOpenTiles);
}

}  // namespace game
