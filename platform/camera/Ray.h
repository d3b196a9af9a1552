#pragma once
#include <glm/glm.hpp>

namespace pf {

// A half-line; `direction` is unit length, so distances along it are world units.
struct Ray {
    glm::vec3 origin{0};
    glm::vec3 direction{0, 0, 1};
    glm::vec3 at(float distance) const { return origin + direction * distance; }
};

}  // namespace pf
