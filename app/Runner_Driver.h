#pragma once
#include <nlohmann/json.hpp>

#include "bots/Runner_Bot.h"

namespace pf {
class World;
}

namespace game {

// The dump's "runner" object: what the bots see of the runner (bots/Runner_Bot.h), rounded,
// and the harvest.
nlohmann::ordered_json Runner_Dump(pf::World& world);

}  // namespace game
