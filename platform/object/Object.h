#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/Transform.h"

namespace pf {

class World;

// A node of the scene tree: name, tag, layer, active flag, transform, components, children.
// Create objects through World::createObject or Object::createChild; destroy them through
// World::destroy (takes effect at the end of the frame; references read empty at once).
class Object {
public:
    Object(World& world, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return world_; }
    const Life& life() const { return life_; }
    bool destroyed() const { return !life_->alive; }
    Ref<Object> ref() { return Ref<Object>(this); }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool on);

    Object* parent() const { return parent_; }
    // Moves this object under `newParent` (nullptr: a root). With worldPositionStays the world
    // placement is kept; otherwise the local values are kept.
    void setParent(Object* newParent, bool worldPositionStays = true);
    size_t childCount() const { return children_.size(); }
    Object* child(size_t i) const { return children_[i].get(); }
    // Live children (destroyed ones are skipped), in order.
    std::vector<Object*> children() const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    Object& createChild(std::string childName);
    // First descendant (depth first) with this name; a "a/b" path walks children by name.
    Object* find(const std::string& path) const;
    bool isChildOf(const Object& ancestor) const;

    template <class T, class... A>
    T& addComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        attach(std::move(c), Component::hooksOf<T>());
        return ref;
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (!c->destroyed())
                if (auto p = dynamic_cast<T*>(c.get())) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyed())
                if (auto p = dynamic_cast<T*>(c.get())) out.push_back(p);
        return out;
    }
    // This object and its descendants, depth first (hierarchy order). Inactive objects are
    // skipped unless includeInactive.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        visit(includeInactive, [&](const Object& o) {
            if (!found) found = o.getComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        visit(includeInactive, [&](const Object& o) {
            for (auto* p : o.getComponents<T>()) out.push_back(p);
            return true;
        });
        return out;
    }
    // This object, then its parents upwards.
    template <class T>
    T* getComponentInParent() const {
        for (const Object* o = this; o; o = o->parent_)
            if (auto p = o->getComponent<T>()) return p;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Depth-first walk; fn returns false to stop. Destroyed objects are never visited.
    template <class F>
    bool visit(bool includeInactive, F&& fn) const {
        if (destroyed()) return true;
        if (!includeInactive && !activeInHierarchy()) return true;
        return visitLive(includeInactive, fn);
    }

private:
    friend class World;
    // visit() below an object already known to be live (and active, unless includeInactive):
    // a child needs only its own flags checked.
    template <class F>
    bool visitLive(bool includeInactive, F& fn) const {
        if (!fn(*this)) return false;
        for (size_t i = 0; i < children_.size(); ++i) {
            const Object& c = *children_[i];
            if (c.destroyed() || (!includeInactive && !c.active_)) continue;
            if (!c.visitLive(includeInactive, fn)) return false;
        }
        return true;
    }
    void attach(std::unique_ptr<Component> c, unsigned hooks);
    void onHierarchyActivated();
    void onHierarchyDeactivated();
    void markDestroyed();

    World& world_;
    Transform transform_;
    Life life_;
    bool active_ = true;
    bool persistent_ = false;
    Object* parent_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::getComponent() const {
    return object_->getComponent<T>();
}

}  // namespace pf
