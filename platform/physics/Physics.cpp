#include "platform/physics/Physics.h"

#include <algorithm>

namespace pf {

Physics::Physics(World& world) : world_(world) {
    world_.addPhaseHook(Phase::Physics, [this] { updateContacts(); });
}

void Physics::add(Collider& c) {
    if (std::find(colliders_.begin(), colliders_.end(), &c) != colliders_.end()) return;
    c.order_ = nextOrder_++;
    colliders_.push_back(&c);
}

void Physics::remove(Collider& c) {
    std::erase(colliders_, &c);
    std::erase_if(contacts_, [&](const Contact& k) { return k.a == &c || k.b == &c; });
}

std::vector<Collider*> Physics::live() const {
    std::vector<Collider*> out;
    out.reserve(colliders_.size());
    for (Collider* c : colliders_)
        if (!c->destroyed() && c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

std::optional<RaycastHit> Physics::raycast(const Ray& ray, float maxDistance, LayerMask mask,
                                           bool hitTriggers) const {
    Ray r = ray;
    float len = glm::length(r.direction);
    if (len < 1e-9f || !(maxDistance >= 0)) return std::nullopt;
    r.direction /= len;
    std::optional<RaycastHit> best;
    // In place rather than over live(): a drag casts every frame and must not allocate.
    for (Collider* c : colliders_) {
        if (c->destroyed() || !c->isActiveAndEnabled()) continue;
        if (!c->inMask(mask) || (c->isTrigger && !hitTriggers)) continue;
        auto t = c->intersect(r, best ? best->distance : maxDistance);
        // Ties keep the earlier collider, so equal distances resolve the same way every time.
        if (t && (!best || *t < best->distance)) best = RaycastHit{&c->gameObject(), c, r.at(*t), *t};
    }
    return best;
}

std::vector<Collider*> Physics::overlapSphere(const glm::vec3& center, float radius, LayerMask mask) const {
    std::vector<Collider*> out;
    for (Collider* c : live())
        if (c->inMask(mask) && c->overlapsSphere(center, radius)) out.push_back(c);
    return out;
}

static void deliver(Object& to, Object& other) {
    // Snapshot: a handler may add or destroy components.
    std::vector<Component*> comps;
    for (auto& c : to.components()) comps.push_back(c.get());
    Life self = to.life(), them = other.life();
    for (Component* c : comps) {
        if (!self->alive || !them->alive) return;
        if (!c->destroyed()) c->onTriggerEnter(other);
    }
}

void Physics::updateContacts() {
    // Boards have no triggers: skip the pair walk (and its lists) entirely.
    if (contacts_.empty() &&
        std::none_of(colliders_.begin(), colliders_.end(), [](Collider* c) { return c->isTrigger; }))
        return;
    std::vector<Collider*> all = live();
    auto known = [&](Collider* a, Collider* b) {
        for (auto& k : contacts_)
            if ((k.a == a && k.b == b) || (k.a == b && k.b == a)) return true;
        return false;
    };
    std::vector<Contact> now;
    std::vector<Contact> fresh;
    // Each shape's bounding sphere, placed once a frame: most pairs lie far apart, and ruling
    // them out this way spares the exact test its walks up the object tree.
    std::vector<glm::vec4> bounds(all.size());
    for (size_t i = 0; i < all.size(); ++i)
        bounds[i] = glm::vec4(all[i]->worldCenter(), all[i]->worldBoundingRadius());
    // Only pairs with a trigger matter; walk triggers against everything (a pair of two triggers
    // once, in registration order).
    for (size_t i = 0; i < all.size(); ++i) {
        Collider* a = all[i];
        if (!a->isTrigger) continue;
        for (size_t j = 0; j < all.size(); ++j) {
            Collider* b = all[j];
            if (b == a || (b->isTrigger && b->order_ < a->order_)) continue;
            if (&a->gameObject() == &b->gameObject()) continue;
            const glm::vec3 gap = glm::vec3(bounds[i]) - glm::vec3(bounds[j]);
            const float reach = bounds[i].w + bounds[j].w;
            if (glm::dot(gap, gap) > reach * reach * 1.0001f + 1e-6f) continue;
            if (!a->overlaps(*b)) continue;
            // Report in registration order so delivery order does not depend on which is the trigger.
            Collider* first = a->order_ < b->order_ ? a : b;
            Collider* second = first == a ? b : a;
            Contact k{first, second, first->life(), second->life()};
            if (!known(first, second)) fresh.push_back(k);
            now.push_back(std::move(k));
        }
    }
    contacts_ = std::move(now);
    for (auto& k : fresh) {
        if (!k.la->alive || !k.lb->alive) continue;
        Object& oa = k.a->gameObject();
        Object& ob = k.b->gameObject();
        Life la = oa.life(), lb = ob.life();
        deliver(oa, ob);
        if (la->alive && lb->alive) deliver(ob, oa);
    }
}

}  // namespace pf
