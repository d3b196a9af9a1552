/*
 * Turns the local waypoints into world points, in order, using the object's transform at the
 * moment of the call.
 */
#include "runner/Track_Path.h"

#include "platform/object/Transform.h"

namespace game {

std::vector<glm::vec3> Track_Path::World_Points() const {
    std::vector<glm::vec3> out;
    out.reserve(waypoints.size());
    for (const auto& p : waypoints) out.push_back(transform().transformPoint(p));
    return out;
}

}  // namespace game
