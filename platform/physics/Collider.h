#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>

#include "platform/camera/Ray.h"
#include "platform/object/Component.h"

namespace pf {

// Layer masks: bit (1 << layer) for each object layer 0..31.
using LayerMask = uint32_t;
inline constexpr LayerMask kAllLayers = 0xffffffffu;
constexpr LayerMask layerBit(int layer) {
    return layer >= 0 && layer < 32 ? (1u << layer) : 0u;
}

// A collision shape following its object's world transform. Its layer is the object's layer.
// Only active, enabled colliders take part in queries and contacts.
class Collider : public Component {
public:
    glm::vec3 center{0};  // local offset from the object's origin
    bool isTrigger = false;

    int layer() const;
    bool inMask(LayerMask mask) const { return (mask & layerBit(layer())) != 0; }

    // Distance along the ray to the first surface point, if the ray (from its origin, which may
    // be inside) meets the shape within maxDistance. A ray starting inside hits at distance 0.
    virtual std::optional<float> intersect(const Ray& ray, float maxDistance) const = 0;
    virtual bool overlapsSphere(const glm::vec3& worldCenter, float radius) const = 0;
    // Radius of a sphere about worldCenter() that holds the whole shape.
    virtual float worldBoundingRadius() const = 0;
    bool overlaps(const Collider& other) const;

    glm::vec3 worldCenter() const;

    void awake() override;
    void onDestroy() override;

protected:
    friend class Physics;
    uint64_t order_ = 0;  // registration order: the order queries report in
};

// A sphere; scaled by the largest axis of the object's lossy scale.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    float worldRadius() const;
    float worldBoundingRadius() const override { return worldRadius(); }
    std::optional<float> intersect(const Ray& ray, float maxDistance) const override;
    bool overlapsSphere(const glm::vec3& worldCenter, float radius) const override;
};

// An oriented box: `size` in local units, turned by the object's world rotation and scaled by
// its lossy scale.
class BoxCollider : public Collider {
public:
    glm::vec3 size{1};
    glm::vec3 worldHalfExtents() const;
    float worldBoundingRadius() const override { return glm::length(worldHalfExtents()); }
    glm::mat3 worldAxes() const;  // columns: the box's unit x, y, z in the world
    glm::vec3 closestPoint(const glm::vec3& world) const;
    std::optional<float> intersect(const Ray& ray, float maxDistance) const override;
    bool overlapsSphere(const glm::vec3& worldCenter, float radius) const override;
};

}  // namespace pf
