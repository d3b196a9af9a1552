#pragma once
#include <nlohmann/json.hpp>

namespace game {

// Adds the island screen to a dump: `face` ("Build", "Home"), `currentIsland`,
// `islandInFront`, `isMovingIslands` and `islands` (each island's number, name, unlocked flag
// and houses: price, stored fill, shown, finished, percentage text). Off the island screen the
// values are null and the list is empty.
void Add_Islands_Dump(nlohmann::ordered_json& dump);

}  // namespace game
