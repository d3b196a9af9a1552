/*
 * Converts points between world, viewport and screen space, builds a renderer's matrices and finds
 * the main camera. Projecting and unprojecting share the axes from basisOf() and the extents from
 * halfView(), which keeps them inverse to each other. The screen functions only scale by
 * pixelSize() and leave the rest to the viewport ones; rays are built on those, and plane hits on
 * rays. Cameras list themselves per world in awake(), and main() searches that list unless the
 * world is still building.
 */
#include "platform/camera/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/object/World.h"

namespace pf {

namespace {

struct Basis {
    glm::vec3 pos, right, up, forward;
};

Basis basisOf(const Transform& t) {
    glm::quat r = t.rotation();
    return {t.position(), r * glm::vec3(1, 0, 0), r * glm::vec3(0, 1, 0), r * glm::vec3(0, 0, 1)};
}

}  // namespace

glm::vec2 Camera::pixelSize() const {
    if (viewportSize.x > 0 && viewportSize.y > 0) return glm::vec2(viewportSize);
    return world().service<Screen>().size();
}

float Camera::aspect() const {
    glm::vec2 s = pixelSize();
    return s.y > 0 ? s.x / s.y : 1.0f;
}

// Half extents of the view at unit depth (perspective) or absolute (orthographic).
static glm::vec2 halfView(const Camera& c) {
    if (c.projection == Camera::Projection::Orthographic)
        return {c.orthographicSize * c.aspect(), c.orthographicSize};
    // Half of a 60 degree view gives tan(30°), about 0.577, so at depth 10 the view reaches 5.77
    // units above and below the centre.
    float h = std::tan(glm::radians(c.fieldOfView) * 0.5f);
    return {h * c.aspect(), h};
}

glm::vec3 Camera::worldToViewportPoint(const glm::vec3& world) const {
    Basis b = basisOf(transform());
    glm::vec3 d = world - b.pos;
    float x = glm::dot(d, b.right), y = glm::dot(d, b.up), z = glm::dot(d, b.forward);
    glm::vec2 half = halfView(*this);
    glm::vec2 ndc;
    if (projection == Projection::Orthographic) {
        ndc = {x / half.x, y / half.y};
    } else {
        // Behind the camera the projection flips; keep the sign of z so callers can tell.
        float zz = std::fabs(z) < 1e-6f ? 1e-6f : z;
        ndc = {x / (zz * half.x), y / (zz * half.y)};
    }
    // Moves -1..1 to 0..1 and turns y over, since ndc y grows upward and viewport y downward: ndc
    // (0, 1), the top centre, becomes (0.5, 0).
    return {(ndc.x + 1) * 0.5f, (1 - ndc.y) * 0.5f, z};
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
    glm::vec3 v = worldToViewportPoint(world);
    glm::vec2 px = pixelSize();
    return {v.x * px.x, v.y * px.y, v.z};
}

glm::vec3 Camera::viewportToWorldPoint(const glm::vec3& v) const {
    Basis b = basisOf(transform());
    glm::vec2 half = halfView(*this);
    glm::vec2 ndc{v.x * 2 - 1, 1 - v.y * 2};
    float depth = v.z;
    // Perspective offsets grow with depth, undoing the division by z in worldToViewportPoint();
    // orthographic ones are the same at every depth.
    glm::vec2 off = projection == Projection::Orthographic ? ndc * half : ndc * half * depth;
    return b.pos + b.right * off.x + b.up * off.y + b.forward * depth;
}

glm::vec3 Camera::screenToWorldPoint(const glm::vec3& s) const {
    glm::vec2 px = pixelSize();
    return viewportToWorldPoint({s.x / px.x, s.y / px.y, s.z});
}

Ray Camera::screenPointToRay(glm::vec2 screen) const {
    glm::vec2 px = pixelSize();
    // The ray starts on the near plane, not at the camera. In perspective nearClip must be above
    // 0, or the origin would fall on the camera's position and leave no direction to normalise.
    glm::vec3 v{screen.x / px.x, screen.y / px.y, nearClip};
    Ray r;
    r.origin = viewportToWorldPoint(v);
    if (projection == Projection::Orthographic) {
        r.direction = basisOf(transform()).forward;
    } else {
        r.direction = glm::normalize(r.origin - transform().position());
    }
    return r;
}

std::optional<glm::vec3> Camera::screenPointOnPlane(glm::vec2 screen, float planeY) const {
    Ray r = screenPointToRay(screen);
    if (std::fabs(r.direction.y) < 1e-6f) return std::nullopt;
    // From a height of 10 with direction.y -0.5, the plane y = 0 is met at t = 20. A negative t
    // means the plane lies behind the origin.
    float t = (planeY - r.origin.y) / r.direction.y;
    if (t < 0) return std::nullopt;
    glm::vec3 p = r.at(t);
    // Removes rounding error, so callers get exactly the height they asked for.
    p.y = planeY;
    return p;
}

glm::mat4 Camera::viewMatrix() const {
    Basis b = basisOf(transform());
    glm::mat4 m(1);
    // Rows: right, up, -forward; then the translation.
    for (int i = 0; i < 3; ++i) {
        // glm indexes the column first, so each pass writes component i of all three axes.
        m[i][0] = b.right[i];
        m[i][1] = b.up[i];
        m[i][2] = -b.forward[i];
    }
    // Chosen so that the camera's own position maps to the eye-space origin.
    m[3][0] = -glm::dot(b.right, b.pos);
    m[3][1] = -glm::dot(b.up, b.pos);
    m[3][2] = glm::dot(b.forward, b.pos);
    return m;
}

glm::mat4 Camera::projectionMatrix() const {
    glm::vec2 half = halfView(*this);
    glm::mat4 p(0);
    // Both forms take eye z = -n to depth -1 and z = -f to 1. The perspective one gets there after
    // the divide by w, which p[2][3] sets to -z.
    float n = nearClip, f = farClip;
    if (projection == Projection::Orthographic) {
        p[0][0] = 1 / half.x;
        p[1][1] = 1 / half.y;
        p[2][2] = -2 / (f - n);
        p[3][2] = -(f + n) / (f - n);
        p[3][3] = 1;
    } else {
        p[0][0] = 1 / half.x;
        p[1][1] = 1 / half.y;
        p[2][2] = -(f + n) / (f - n);
        p[2][3] = -1;
        p[3][2] = -2 * f * n / (f - n);
    }
    return p;
}

namespace {

// Every camera of the world that has woken and is not destroyed, so finding the main one looks
// at a handful of cameras rather than every object.
struct Live_Cameras : Service {
    explicit Live_Cameras(World&) {}
    std::vector<Camera*> cameras;
};

bool isMain(const Camera& c) {
    return c.gameObject().tag == "MainCamera" && c.isActiveAndEnabled();
}

}  // namespace

void Camera::awake() {
    world().service<Live_Cameras>().cameras.push_back(this);
}

void Camera::onDestroy() {
    if (auto* live = world().findService<Live_Cameras>())
        live->cameras.erase(std::remove(live->cameras.begin(), live->cameras.end(), this), live->cameras.end());
}

Camera* Camera::main(World& world) {
    Camera* found = nullptr;
    int count = 0;
    // Cameras still being built have not woken yet: look through the whole tree then.
    if (!world.building())
        for (Camera* c : world.service<Live_Cameras>().cameras)
            if (!c->destroyed() && isMain(*c)) found = c, ++count;
    // A single match needs no ordering, so the tree walk is skipped. The list is in waking order,
    // so a tie between several must be settled by the tree.
    if (count == 1) return found;
    // None woken, or several: the first in hierarchy order.
    if (count == 0 && !world.building()) return nullptr;
    for (Camera* c : world.findObjectsOfType<Camera>())
        if (isMain(*c)) return c;
    return nullptr;
}

}  // namespace pf
