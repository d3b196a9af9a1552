/*
 * Keeps an object tree and its components consistent while activity, parentage and lifetime
 * change. Activity is not cached: it is worked out by walking up the parents, so setActive and
 * setParent compare it before and after a change and notify the subtree when it flips. The
 * component hooks themselves are run by the world, which these methods call. markDestroyed flips
 * the life tokens, and the world frees the memory later when it flushes.
 */
#include "platform/object/Object.h"

#include <algorithm>

#include "platform/object/World.h"

namespace pf {

Transform& Component::transform() const {
    return object_->transform();
}
World& Component::world() const {
    return object_->world();
}

// The flag is stored even while the object is inactive; activateComponent reads it when the object
// becomes active later.
void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (destroyed() || !object_->activeInHierarchy()) return;
    if (on) {
        // endBuild passes over components that are already awoken, so one re-enabled during a
        // build has to be activated here.
        if (!awoken_ && object_->world().building()) return;  // woken when the build closes
        object_->world().activateComponent(*this);
    } else {
        object_->world().deactivateComponent(*this);
    }
}

bool Component::isActiveAndEnabled() const {
    return !destroyed() && enabled_ && object_->activeInHierarchy();
}

Scheduler::Id Component::invoke(double seconds, std::function<void()> fn, TimeKind kind) {
    return world().scheduler().after(life_, seconds, std::move(fn), kind);
}

Scheduler::Id Component::invokeRepeating(const std::string& name, double firstDelay, double interval,
                                         std::function<void()> fn, TimeKind kind) {
    return world().scheduler().repeating(life_, name, firstDelay, interval, std::move(fn), kind);
}

void Component::cancelInvoke(const std::string& name) {
    world().scheduler().cancel(life_, name);
}
void Component::cancelInvokes() {
    world().scheduler().cancelAll(life_);
}

Object::Object(World& world, std::string n)
    : name(std::move(n)), world_(world), transform_(*this), life_(std::make_shared<LifeToken>()) {}

// The token dies first, so a Ref to this object reads empty while its children, and then its
// components, are being torn down.
Object::~Object() {
    life_->alive = false;
    children_.clear();
    components_.clear();
}

bool Object::activeInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

// Under an inactive parent this changes the flag alone: was and now are both false, so no hook
// runs.
void Object::setActive(bool on) {
    if (active_ == on || destroyed()) return;
    bool was = activeInHierarchy();
    active_ = on;
    bool now = activeInHierarchy();
    if (!was && now) onHierarchyActivated();
    if (was && !now) onHierarchyDeactivated();
}

void Object::onHierarchyActivated() {
    // Handlers may add components or deactivate this object, so the size and flags are read again
    // each turn. A component added by an awake is activated in attach and met again here, where
    // enableCalled_ keeps onEnable from running twice.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.destroyed() || !active_) continue;
        if (!c.awoken_ && world_.building()) continue;
        world_.activateComponent(c);
    }
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->active_ && activeInHierarchy()) children_[i]->onHierarchyActivated();
}

void Object::onHierarchyDeactivated() {
    for (size_t i = 0; i < components_.size(); ++i) world_.deactivateComponent(*components_[i]);
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->active_) children_[i]->onHierarchyDeactivated();
}

// Marks the whole subtree at once, so lookups and references skip it immediately. No hook runs
// here; finalize does that during the flush.
void Object::markDestroyed() {
    life_->alive = false;
    for (auto& c : components_) c->life_->alive = false;
    for (auto& ch : children_) ch->markDestroyed();
}

void Object::attach(std::unique_ptr<Component> c, unsigned hooks) {
    Component& ref = *c;
    ref.object_ = this;
    components_.push_back(std::move(c));
    world_.registerComponent(ref, hooks);
    // A component added to a destroyed object is born dead: the object still owns it, but awake
    // never runs.
    if (destroyed()) {
        ref.life_->alive = false;
        return;
    }
    if (world_.building()) return;  // registerComponent queued it
    if (activeInHierarchy()) world_.activateComponent(ref);
}

std::vector<Object*> Object::children() const {
    std::vector<Object*> out;
    out.reserve(children_.size());
    for (auto& c : children_)
        if (!c->destroyed()) out.push_back(c.get());
    return out;
}

Object& Object::createChild(std::string childName) {
    return world_.createObject(std::move(childName), this);
}

// For "a/b" each live child named "a" is tried in turn, so a first "a" without a match does not
// end the search. The last name is looked up at any depth, so a/x/b also matches.
Object* Object::find(const std::string& path) const {
    auto slash = path.find('/');
    if (slash != std::string::npos) {
        std::string head = path.substr(0, slash);
        for (auto& c : children_)
            if (!c->destroyed() && c->name == head)
                if (auto r = c->find(path.substr(slash + 1))) return r;
        return nullptr;
    }
    for (auto& c : children_) {
        if (c->destroyed()) continue;
        if (c->name == path) return c.get();
        if (auto r = c->find(path)) return r;
    }
    return nullptr;
}

bool Object::isChildOf(const Object& ancestor) const {
    for (const Object* o = parent_; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

int Object::siblingIndex() const {
    if (!parent_) return 0;
    for (size_t i = 0; i < parent_->children_.size(); ++i)
        if (parent_->children_[i].get() == this) return int(i);
    return 0;
}

void Object::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& v = parent_->children_;
    auto it = std::find_if(v.begin(), v.end(), [&](auto& p) { return p.get() == this; });
    if (it == v.end()) return;
    auto self = std::move(*it);
    v.erase(it);
    // Clamped after the removal, so index is the final position: in A, B, C, moving A to 1 gives
    // B, A, C, and 5 becomes 2, the end.
    index = std::clamp(index, 0, int(v.size()));
    v.insert(v.begin() + index, std::move(self));
}

void Object::setParent(Object* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) return;
    if (newParent && newParent->isChildOf(*this)) return;  // would make a cycle
    // World values derive from the parent chain, so they must be read before the object is
    // relinked.
    glm::vec3 pos = transform_.position();
    glm::quat rot = transform_.rotation();
    glm::vec3 scale = transform_.lossyScale();
    bool was = activeInHierarchy();

    std::unique_ptr<Object> self;
    auto& from = parent_ ? parent_->children_ : world_.roots_;
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == this; });
    if (it == from.end()) return;
    self = std::move(*it);
    from.erase(it);
    parent_ = newParent;
    (newParent ? newParent->children_ : world_.roots_).push_back(std::move(self));
    // doLoad looks at the persistent flag on roots, so an object that gains a parent gives it up.
    if (newParent) persistent_ = false;

    if (worldPositionStays) {
        transform_.setPosition(pos);
        transform_.setRotation(rot);
        glm::vec3 ps = newParent ? newParent->transform_.lossyScale() : glm::vec3(1);
        // A world scale of 6 under a parent scale of 2 becomes a local 3. A zero parent axis keeps
        // the world value, which avoids dividing by zero.
        transform_.setLocalScale(glm::vec3(ps.x != 0 ? scale.x / ps.x : scale.x,
                                           ps.y != 0 ? scale.y / ps.y : scale.y,
                                           ps.z != 0 ? scale.z / ps.z : scale.z));
    }
    bool now = activeInHierarchy();
    if (!was && now) onHierarchyActivated();
    if (was && !now) onHierarchyDeactivated();
}

}  // namespace pf
