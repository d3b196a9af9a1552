#pragma once
#include <functional>
#include <memory>
#include <type_traits>

#include "platform/object/Ref.h"
#include "platform/time/Scheduler.h"

namespace pf {

class Object;
class Transform;
class World;

// Behaviour attached to an object. Hooks run in this order: awake (once, when its object is
// first active) -> onEnable -> start (once, before its first update) -> update/lateUpdate
// (every frame while enabled and active) -> onDisable -> onDestroy.
// Disabling stops only the per-frame hooks; events, timers and tweens keep running.
class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object& gameObject() const { return *object_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool destroyed() const { return !life_->alive; }
    const Life& life() const { return life_; }

    // Delayed calls owned by this component: they die with it.
    Scheduler::Id invoke(double seconds, std::function<void()> fn, TimeKind kind = TimeKind::Game);
    Scheduler::Id invokeRepeating(const std::string& name, double firstDelay, double interval,
                                  std::function<void()> fn, TimeKind kind = TimeKind::Game);
    void cancelInvoke(const std::string& name);
    void cancelInvokes();

    template <class T>
    T* getComponent() const;

    // The world calls update/lateUpdate only on components whose class overrides them (found
    // when the component is added), so an override must be public and take no arguments.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // Trigger contacts (collision queries): `other` is the object whose collider was entered.
    virtual void onTriggerEnter(Object& other) {}

protected:
    Component() : life_(std::make_shared<LifeToken>()) {}

private:
    friend class Object;
    friend class World;
    // Which per-frame hooks a component class overrides, as a set of these bits.
    enum Hooks : unsigned { No_Hooks = 0, Update_Hook = 1, Late_Update_Hook = 2 };
    template <class T>
    static constexpr unsigned hooksOf() {
        static_assert(requires { &T::update; } && requires { &T::lateUpdate; },
                      "update and lateUpdate overrides must be public and not overloaded");
        unsigned h = No_Hooks;
        if (!std::is_same_v<decltype(&T::update), void (Component::*)()>) h |= Update_Hook;
        if (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) h |= Late_Update_Hook;
        return h;
    }

    Object* object_ = nullptr;
    Life life_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;  // onEnable ran and onDisable has not yet matched it
    bool started_ = false;
    bool startQueued_ = false;
};

}  // namespace pf
