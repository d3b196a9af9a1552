#pragma once
#include <nlohmann/json.hpp>

namespace pf {
class World;
}

namespace game {

// What the runner brings home, added to the dump's "runner" object: the carried chips
// ("trail": colours bottom first, and one record per collected stack), the sets waiting for
// the offering ("Chips_Sets") and the results' display stacks ("showcase").
void Add_Harvest_Dump(pf::World& world, nlohmann::ordered_json& runner);

}  // namespace game
