#pragma once
#include <limits>
#include <optional>
#include <vector>

#include "platform/object/World.h"
#include "platform/physics/Collider.h"

namespace pf {

struct RaycastHit {
    Object* object = nullptr;
    Collider* collider = nullptr;
    glm::vec3 point{0};
    float distance = 0;
};

// Collision queries over the active, enabled colliders, and trigger-enter contacts.
//
// Query results come in registration order (the order the colliders woke, which is creation
// order for objects built together), so repeated queries on an unchanged scene agree.
//
// Contacts: a pair of overlapping colliders of which at least one is a trigger. In the Physics
// phase each new pair calls onTriggerEnter(other) on every component of both objects (disabled
// ones too, so a handler can wake its component). A pair that stays overlapping is not
// reported again; once apart (or either side inactive or disabled), overlapping again is a new
// contact.
class Physics : public Service {
public:
    explicit Physics(World& world);

    std::optional<RaycastHit> raycast(const Ray& ray,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      LayerMask mask = kAllLayers, bool hitTriggers = true) const;
    std::vector<Collider*> overlapSphere(const glm::vec3& center, float radius,
                                         LayerMask mask = kAllLayers) const;

    // Finds new contacts and delivers them now (the Physics phase calls this every frame).
    void updateContacts();

    // internal (Collider)
    void add(Collider& c);
    void remove(Collider& c);

private:
    struct Contact {
        Collider* a;
        Collider* b;
        Life la, lb;
    };
    std::vector<Collider*> live() const;

    World& world_;
    std::vector<Collider*> colliders_;
    uint64_t nextOrder_ = 1;
    std::vector<Contact> contacts_;
};

}  // namespace pf
