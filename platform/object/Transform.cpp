/*
 * Converts between Euler degrees and quaternions, and derives world placement from local values.
 * No world value is stored: each query walks up through the owner's parents, so moving an ancestor
 * needs no update below it, but the cost grows with depth. The world setters undo the parent's
 * placement and store the resulting local value.
 */
#include "platform/object/Transform.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "platform/object/Object.h"

namespace pf {

glm::quat quatFromEuler(const glm::vec3& d) {
    glm::vec3 r = glm::radians(d);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// fmod keeps the sign, so -90 becomes 270. Values within about 1e-4 of a full turn snap to 0, so
// rounding noise such as -0.00002 does not read as nearly 360.
static float wrapDegrees(float a) {
    float w = std::fmod(a, 360.0f);
    if (w < 0) w += 360.0f;
    if (w >= 360.0f - 1e-4f || std::fabs(w) < 1e-4f) w = 0;
    return w;
}

glm::vec3 eulerFromQuat(const glm::quat& q) {
    float y = 0, x = 0, z = 0;
    glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(q)), y, x, z);
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

glm::mat4 Transform::localToWorld() const {
    glm::mat4 m = localMatrix();
    for (Object* p = owner_.parent(); p; p = p->parent()) m = p->transform().localMatrix() * m;
    return m;
}

glm::vec3 Transform::position() const {
    Object* p = owner_.parent();
    if (!p) return localPosition_;
    return glm::vec3(p->transform().localToWorld() * glm::vec4(localPosition_, 1));
}

// With an unrotated parent at x = 10 and scale 2, world x = 14 is stored as local x = 2.
void Transform::setPosition(const glm::vec3& world) {
    Object* p = owner_.parent();
    localPosition_ = p ? glm::vec3(p->transform().worldToLocal() * glm::vec4(world, 1)) : world;
}

glm::quat Transform::rotation() const {
    glm::quat q = localRotation_;
    for (Object* p = owner_.parent(); p; p = p->parent()) q = p->transform().localRotation() * q;
    return q;
}

void Transform::setRotation(const glm::quat& world) {
    Object* p = owner_.parent();
    localRotation_ = glm::normalize(p ? glm::inverse(p->transform().rotation()) * world : world);
}

glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = localScale_;
    for (Object* p = owner_.parent(); p; p = p->parent()) s *= p->transform().localScale();
    return s;
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocal() * glm::vec4(world, 1));
}

}  // namespace pf
