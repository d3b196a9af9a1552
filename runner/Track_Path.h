#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/object/Component.h"

namespace game {

// The route of one runner track: waypoints in its object's local space. The character's path
// follower takes the world points of the first active one below the levels' parent.
class Track_Path : public pf::Component {
public:
    std::vector<glm::vec3> waypoints;

    std::vector<glm::vec3> World_Points() const;
};

}  // namespace game
