/*
 * Builds a JSON snapshot of the runner from a single read of the world, rounding its floats as
 * doubles, then has the harvest code add to the same object.
 */
#include "app/Runner_Driver.h"

#include <cmath>

#include "app/Harvest_Dump.h"

namespace game {

nlohmann::ordered_json Runner_Dump(pf::World& world) {
    const Runner_View v = Read_Runner(world);
    nlohmann::ordered_json j;
    j["mode"] = toString(v.mode);
    j["trackLevel"] = v.trackLevel;
    j["x"] = std::round(double(v.x) * 1000.0) / 1000.0;
    j["progress"] = std::round(double(v.progress) * 10000.0) / 10000.0;
    j["pickupsLeft"] = v.pickupsLeft;
    j["hurdlesHit"] = v.hurdlesHit;
    Add_Harvest_Dump(world, j);
    return j;
}

}  // namespace game
