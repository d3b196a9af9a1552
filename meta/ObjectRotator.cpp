/*
 * Moves its object round the pivot a little each frame, by an angle scaled to the frame time.
 */
#include "meta/ObjectRotator.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/object/Object.h"
#include "platform/object/World.h"

namespace game {

void ObjectRotator::start() {
    initialRotation = transform().rotation();
}

void ObjectRotator::update() {
    if (!pivotPoint || !targetObject) return;
    const glm::vec3 axis = targetObject->transform().forward();
    // An axis of almost no length cannot be normalized.
    if (glm::length(axis) < 1e-6f) return;
    const float degrees = rotationSpeed * float(world().clock().deltaTime());
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    const glm::vec3 pivot = pivotPoint->transform().position();
    // Only the offset from the pivot is turned, so the distance to it stays the same.
    transform().setPosition(pivot + turn * (transform().position() - pivot));
    transform().setRotation(initialRotation);
}

}  // namespace game
