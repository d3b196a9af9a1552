/*
 * Answers ray, sphere and pair overlap tests for sphere and box shapes, working out centre, size
 * and axes from the object's transform on each call. A collider joins the Physics service's list
 * when it wakes and leaves it on destruction; Physics runs its queries over that list. overlaps()
 * picks the test that fits the two shapes.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/object/World.h"
#include "platform/physics/Physics.h"

namespace pf {

int Collider::layer() const {
    return gameObject().layer;
}

glm::vec3 Collider::worldCenter() const {
    return transform().transformPoint(center);
}

void Collider::awake() {
    world().service<Physics>().add(*this);
}

void Collider::onDestroy() {
    // findService() does not create the service, so destroying a collider cannot bring a new
    // Physics into being.
    if (auto* p = world().findService<Physics>()) p->remove(*this);
}

// ---- sphere

float SphereCollider::worldRadius() const {
    glm::vec3 s = glm::abs(transform().lossyScale());
    return radius * std::max({s.x, s.y, s.z});
}

// Takes the nearer root of t*t + 2*b*t + cc = 0, a form that holds only for a unit direction;
// Physics::raycast normalises it first. From 5 units away, aimed at the centre of a sphere of
// radius 1: cc = 24, b = -5, disc = 1, t = 4.
std::optional<float> SphereCollider::intersect(const Ray& ray, float maxDistance) const {
    glm::vec3 c = worldCenter();
    float r = worldRadius();
    glm::vec3 oc = ray.origin - c;
    float cc = glm::dot(oc, oc) - r * r;
    if (cc <= 0) return 0.0f;  // starts inside
    float b = glm::dot(oc, ray.direction);
    if (b > 0) return std::nullopt;  // outside and pointing away
    float disc = b * b - cc;
    if (disc < 0) return std::nullopt;
    float t = -b - std::sqrt(disc);
    if (t > maxDistance) return std::nullopt;
    return std::max(t, 0.0f);
}

bool SphereCollider::overlapsSphere(const glm::vec3& c, float r) const {
    float rr = worldRadius() + r;
    glm::vec3 d = worldCenter() - c;
    return glm::dot(d, d) <= rr * rr;
}

// ---- box

glm::vec3 BoxCollider::worldHalfExtents() const {
    return glm::abs(size * transform().lossyScale()) * 0.5f;
}

glm::mat3 BoxCollider::worldAxes() const {
    return glm::mat3_cast(transform().rotation());
}

glm::vec3 BoxCollider::closestPoint(const glm::vec3& p) const {
    glm::vec3 c = worldCenter(), h = worldHalfExtents();
    glm::mat3 ax = worldAxes();
    glm::vec3 d = p - c, q = c;
    // A point inside the box comes back unchanged, up to rounding, so overlapsSphere() sees a
    // distance of about zero there.
    for (int i = 0; i < 3; ++i) q += ax[i] * std::clamp(glm::dot(d, ax[i]), -h[i], h[i]);
    return q;
}

std::optional<float> BoxCollider::intersect(const Ray& ray, float maxDistance) const {
    glm::vec3 c = worldCenter(), h = worldHalfExtents();
    glm::mat3 ax = worldAxes();
    // Slab test in the box's own frame.
    float tmin = 0, tmax = maxDistance;
    glm::vec3 d = c - ray.origin;
    // Each axis narrows the stretch tmin to tmax that lies inside the box. With half extent 1 and
    // the centre 5 ahead, a slab gives 4 to 6; because tmin starts at 0, an origin inside reports
    // 0.
    for (int i = 0; i < 3; ++i) {
        float e = glm::dot(ax[i], d), f = glm::dot(ax[i], ray.direction);
        if (std::fabs(f) > 1e-9f) {
            float t1 = (e + h[i]) / f, t2 = (e - h[i]) / f;
            if (t1 > t2) std::swap(t1, t2);
            tmin = std::max(tmin, t1);
            tmax = std::min(tmax, t2);
            if (tmin > tmax) return std::nullopt;
        } else if (-e - h[i] > 0 || -e + h[i] < 0) {
            return std::nullopt;  // parallel to the slab and outside it
        }
    }
    return tmin;
}

bool BoxCollider::overlapsSphere(const glm::vec3& c, float r) const {
    glm::vec3 d = closestPoint(c) - c;
    return glm::dot(d, d) <= r * r;
}

// ---- pairs

static bool boxesOverlap(const BoxCollider& a, const BoxCollider& b) {
    // Separating axis test over the 15 candidate axes.
    glm::mat3 A = a.worldAxes(), B = b.worldAxes();
    glm::vec3 ha = a.worldHalfExtents(), hb = b.worldHalfExtents();
    glm::vec3 t = b.worldCenter() - a.worldCenter();
    auto separated = [&](glm::vec3 axis) {
        float len = glm::length(axis);
        // Parallel edges have no usable cross product. Calling them not separated leaves the
        // decision to the other axes.
        if (len < 1e-6f) return false;
        axis /= len;
        float ra = 0, rb = 0;
        for (int i = 0; i < 3; ++i) {
            ra += ha[i] * std::fabs(glm::dot(A[i], axis));
            rb += hb[i] * std::fabs(glm::dot(B[i], axis));
        }
        return std::fabs(glm::dot(t, axis)) > ra + rb;
    };
    for (int i = 0; i < 3; ++i)
        if (separated(A[i]) || separated(B[i])) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (separated(glm::cross(A[i], B[j]))) return false;
    return true;
}

bool Collider::overlaps(const Collider& other) const {
    // Spheres are handled first, on either side, because every shape implements overlapsSphere().
    // What remains is box against box; a remaining pair of other types reports no overlap.
    if (auto* s = dynamic_cast<const SphereCollider*>(&other))
        return overlapsSphere(s->worldCenter(), s->worldRadius());
    if (auto* s = dynamic_cast<const SphereCollider*>(this))
        return other.overlapsSphere(s->worldCenter(), s->worldRadius());
    auto* a = dynamic_cast<const BoxCollider*>(this);
    auto* b = dynamic_cast<const BoxCollider*>(&other);
    return a && b && boxesOverlap(*a, *b);
}

}  // namespace pf
