/*
 * Moves an object along a list of points by keeping one number, the distance travelled, and
 * turning it into a position and heading each frame. play() either places the object or starts a
 * straight walk to the first point; update() then advances the distance, wraps or ends it, and
 * calls place(). Leg lengths are measured afresh on each lookup.
 */
#include "platform/path/PathFollower.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/object/World.h"

namespace pf {

namespace {

void face(Transform& t, glm::vec3 dir) {
    float len = glm::length(dir);
    if (len < 1e-6f) return;
    dir /= len;
    glm::vec3 up{0, 1, 0};
    // Looking straight up or down would leave dir and up parallel and the rotation undefined, so
    // within about 2.6 degrees of vertical, z serves as up.
    if (std::fabs(glm::dot(dir, up)) > 0.999f) up = {0, 0, 1};
    t.setRotation(glm::quatLookAtLH(dir, up));
}

}  // namespace

void PathFollower::setPath(std::vector<glm::vec3> points, bool closedPath) {
    waypoints = std::move(points);
    closed = closedPath;
    playing_ = approaching_ = reachedEnd_ = onPath_ = false;
    distance_ = 0;
}

float PathFollower::pathLength() const {
    float len = 0;
    for (size_t i = 1; i < waypoints.size(); ++i) len += glm::distance(waypoints[i - 1], waypoints[i]);
    if (closed && waypoints.size() > 1) len += glm::distance(waypoints.back(), waypoints.front());
    return len;
}

glm::vec3 PathFollower::pointAt(float d) const {
    if (waypoints.empty()) return transform().position();
    size_t n = waypoints.size(), segs = closed ? n : n - 1;
    // With legs of 3 and 4 units, d = 5 uses up the first leg and leaves 2, halfway along the
    // second.
    for (size_t i = 0; i < segs; ++i) {
        glm::vec3 a = waypoints[i], b = waypoints[(i + 1) % n];
        float len = glm::distance(a, b);
        if (d <= len) return len > 0 ? a + (b - a) * (d / len) : a;
        d -= len;
    }
    return closed ? waypoints.front() : waypoints.back();
}

glm::vec3 PathFollower::directionAt(float d) const {
    size_t n = waypoints.size();
    if (n < 2) return transform().forward();
    size_t segs = closed ? n : n - 1;
    glm::vec3 last{0};
    for (size_t i = 0; i < segs; ++i) {
        glm::vec3 a = waypoints[i], b = waypoints[(i + 1) % n];
        float len = glm::distance(a, b);
        // A leg between equal points has no direction. Skipping it keeps the last real heading; if
        // all legs are like that the result is zero, which face() ignores.
        if (len <= 0) continue;
        last = (b - a) / len;
        // At a corner the follower already faces the next leg.
        if (d < len) return last;
        d -= len;
    }
    return last;
}

void PathFollower::place() {
    transform().setPosition(pointAt(distance_));
    if (faceAlongPath) face(transform(), directionAt(distance_));
}

void PathFollower::play() {
    if (waypoints.empty() || reachedEnd_) return;
    // Entered once per path, so play() after stop() resumes from the current place, in
    // mid-approach too.
    if (!onPath_) {
        onPath_ = true;
        if (walkToStart && glm::distance(transform().position(), waypoints.front()) > 1e-4f)
            approaching_ = true;
        else
            place();
    }
    playing_ = true;
}

void PathFollower::stop() {
    playing_ = false;
}

void PathFollower::resetToStart() {
    playing_ = approaching_ = reachedEnd_ = false;
    distance_ = 0;
    if (waypoints.empty()) return;
    onPath_ = true;
    place();
}

void PathFollower::start() {
    if (playOnStart) play();
}

void PathFollower::update() {
    if (!playing_ || waypoints.empty()) return;
    float step = speed * float(world().clock().deltaTime());
    if (approaching_) {
        glm::vec3 pos = transform().position(), to = waypoints.front() - pos;
        float gap = glm::length(to);
        if (faceAlongPath) face(transform(), to);
        if (step < gap) {
            transform().setPosition(pos + to * (step / gap));
            return;
        }
        approaching_ = false;
        // The rest of the step carries onto the path: a step of 0.5 over a gap of 0.2 leaves 0.3.
        step -= gap;
    }
    float len = pathLength();
    distance_ += step;
    if (closed) {
        distance_ = len > 0 ? std::fmod(distance_, len) : 0;
    } else if (distance_ >= len) {
        distance_ = len;
        playing_ = false;
        reachedEnd_ = true;
        place();
        // Runs last, with the state settled, so a handler may call resetToStart() and play()
        // without being overwritten.
        if (onReachedEnd) onReachedEnd();
        return;
    }
    place();
}

}  // namespace pf
