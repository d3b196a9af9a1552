#pragma once
#include <glm/gtc/quaternion.hpp>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace game {

// Circles its object around a pivot, about the forward direction of targetObject, keeping the
// object's own rotation as it was.
class ObjectRotator : public pf::Component {
public:
    pf::Ref<pf::Object> pivotPoint;
    pf::Ref<pf::Object> targetObject;
    float rotationSpeed = 30.0f;  // degrees per second
    glm::quat initialRotation{1, 0, 0, 0};

    void start() override;
    void update() override;
};

}  // namespace game
