/*
 * Drives the object tree frame by frame and runs the component hooks. activateComponent runs awake
 * and onEnable and queues start for runStarts; during a build, new components wait in
 * pendingAwake_ until the outermost build closes. Destroying marks life tokens at once, while
 * flush later runs the closing hooks, drops the raw pointers, frees the memory and then carries
 * out requested scene loads. step() fixes the order of all this within a frame.
 */
#include "platform/object/World.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace pf {

World::World() : store_(std::make_shared<MemoryStore>()) {
    // Room for a busy frame's destructions and starts, so a running scene does not regrow them.
    for (auto* v : {&destroyQueue_, &spareObjects_, &spareTops_}) v->reserve(kFrameReserve);
    for (auto* v : {&pendingStart_, &spareStarts_, &destroyComponentQueue_, &spareComponents_})
        v->reserve(kFrameReserve);
}

// The counter is shared by all worlds in the process, and being atomic it hands out distinct
// numbers even to concurrent callers.
size_t World::nextServiceSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

World::~World() {
    // Makes flush return after the destruction work, so no pending scene load is built into a
    // dying world.
    tearingDown_ = true;
    for (auto& r : roots_)
        if (!r->destroyed()) {
            r->markDestroyed();
            destroyQueue_.push_back(r.get());
        }
    flush();
    roots_.clear();
    // Services go after every object: components may still talk to them while being torn down.
    serviceSlots_.clear();
    services_.clear();
}

Object& World::createObject(std::string name, Object* parent) {
    auto o = std::make_unique<Object>(*this, std::move(name));
    Object& ref = *o;
    ref.parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(std::move(o));
    // A child made under a destroyed parent is dead from the start and is not queued itself; it is
    // freed along with the parent.
    if (parent && parent->destroyed()) ref.markDestroyed();
    return ref;
}

Object& World::instantiate(const Template& t, Object* parent) {
    // While the scope is open attach just queues components, so awake runs once t.build has put
    // the whole tree together.
    BuildScope scope(*this);
    Object& root = createObject(t.name, parent);
    if (t.build) t.build(root);
    return root;
}

void World::destroy(Object* o) {
    // The early return keeps an object from being queued twice, and skips one already marked
    // through its parent.
    if (!o || o->destroyed()) return;
    o->markDestroyed();
    destroyQueue_.push_back(o);
}

void World::destroy(Component* c) {
    if (!c || c->destroyed()) return;
    c->life_->alive = false;
    destroyComponentQueue_.push_back(c);
}

void World::dontDestroyOnLoad(Object& o) {
    // Only roots are tested for persistence on a scene load, so the object is first moved to the
    // top, keeping its world placement.
    if (o.parent()) o.setParent(nullptr, true);
    o.persistent_ = true;
}

std::vector<Object*> World::roots() const {
    std::vector<Object*> out;
    for (auto& r : roots_)
        if (!r->destroyed()) out.push_back(r.get());
    return out;
}

Object* World::find(const std::string& name, bool includeInactive) const {
    Object* found = nullptr;
    for (auto& r : roots_) {
        r->visit(includeInactive, [&](const Object& o) {
            if (o.name == name) found = const_cast<Object*>(&o);
            return found == nullptr;
        });
        // Returning false ends the walk of one root, so this loop needs its own exit.
        if (found) break;
    }
    return found;
}

void World::registerComponent(Component& c, unsigned hooks) {
    if (hooks & Component::Update_Hook) updaters_.push_back(&c);
    if (hooks & Component::Late_Update_Hook) lateUpdaters_.push_back(&c);
    if (building_ > 0) pendingAwake_.push_back(&c);
}

void World::activateComponent(Component& c) {
    if (c.destroyed()) return;
    if (!c.awoken_) {
        // Set before the call, so a handler that leads back here cannot run awake a second time. A
        // disabled component still gets awake, but not onEnable.
        c.awoken_ = true;
        c.awake();
    }
    // awake may have destroyed or disabled the component or deactivated its object, so everything
    // is tested again.
    if (c.destroyed() || !c.enabled_ || c.enableCalled_ || !c.object_->activeInHierarchy()) return;
    c.enableCalled_ = true;
    c.onEnable();
    // startQueued_ keeps a component that is disabled and re-enabled before runStarts from being
    // queued twice.
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        pendingStart_.push_back(&c);
    }
}

void World::deactivateComponent(Component& c) {
    if (!c.enableCalled_) return;
    c.enableCalled_ = false;
    c.onDisable();
}

// Only the outermost build wakes the batch. Components on inactive objects are dropped from it and
// get awake from onHierarchyActivated later.
void World::endBuild() {
    if (--building_ > 0) return;
    std::vector<Component*> batch;
    batch.swap(pendingAwake_);
    for (Component* c : batch)
        if (!c->destroyed() && !c->awoken_ && c->object_->activeInHierarchy()) activateComponent(*c);
}

void World::runStarts() {
    if (pendingStart_.empty()) return;
    // Trades buffers with the queue as flush() does, so enabling a pooled or hidden object
    // allocates nothing.
    std::vector<Component*> batch = std::move(spareStarts_);
    batch.clear();
    batch.swap(pendingStart_);
    // One that is disabled by now is skipped with startQueued_ cleared, so its next onEnable
    // queues it again. Components enabled by a start() land in the emptied queue and wait for the
    // next call.
    for (Component* c : batch) {
        c->startQueued_ = false;
        if (c->destroyed() || c->started_ || !c->enableCalled_) continue;
        c->started_ = true;
        c->start();
    }
    batch.clear();
    spareStarts_ = std::move(batch);
}

// Runs the closing hooks for an object before its children. Each flag is cleared before its hook,
// so a second visit does nothing: if a child and then its parent are destroyed, both are queued
// and the child is reached twice. A component that never awoke gets no onDestroy.
void World::finalize(Object& o) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.enableCalled_) {
            c.enableCalled_ = false;
            c.onDisable();
        }
        if (c.awoken_) {
            c.awoken_ = false;
            c.onDestroy();
        }
    }
    for (size_t i = 0; i < o.children_.size(); ++i) finalize(*o.children_[i]);
}

void World::flush() {
    // Destruction can cascade (onDestroy destroys more), so work in batches until quiet.
    while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
        // The batches trade buffers with the queues and hand them back to the spares after, so
        // a frame that destroys something allocates nothing once the buffers have grown. (A
        // flush nested in a handler finds the spares taken and simply uses fresh ones.)
        std::vector<Component*> comps = std::move(spareComponents_);
        comps.clear();
        comps.swap(destroyComponentQueue_);
        std::vector<Object*> objs = std::move(spareObjects_);
        objs.clear();
        objs.swap(destroyQueue_);
        for (Component* c : comps) {
            if (c->object_->destroyed()) continue;  // goes with its object
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                c->onDisable();
            }
            if (c->awoken_) {
                c->awoken_ = false;
                c->onDestroy();
            }
        }
        for (Object* o : objs) finalize(*o);

        // The update and start lists hold raw pointers, so dead entries must leave them before the
        // objects are freed below.
        auto dead = [](Component* c) { return c->destroyed(); };
        std::erase_if(updaters_, dead);
        std::erase_if(lateUpdaters_, dead);
        std::erase_if(pendingStart_, dead);
        std::erase_if(pendingAwake_, dead);
        std::erase_if(destroyComponentQueue_, dead);

        for (Component* c : comps) {
            if (c->object_->destroyed()) continue;
            std::erase_if(c->object_->components_,
                          [&](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        // Free only the topmost destroyed objects; their subtrees go with them.
        std::vector<Object*> tops = std::move(spareTops_);
        tops.clear();
        // If a child and its parent are both queued, only the parent is kept. All tops are chosen
        // before any is freed, because the walk reads parents that freeing would remove.
        for (Object* o : objs) {
            bool ancestorDead = false;
            for (Object* p = o->parent_; p; p = p->parent_)
                if (p->destroyed()) ancestorDead = true;
            if (!ancestorDead) tops.push_back(o);
        }
        for (Object* o : tops) {
            auto& from = o->parent_ ? o->parent_->children_ : roots_;
            auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == o; });
            if (it == from.end()) continue;
            // Holding the object until the end of the scope means its destructor runs after the
            // list has closed the gap.
            std::unique_ptr<Object> hold = std::move(*it);
            from.erase(it);
        }
        comps.clear();
        objs.clear();
        tops.clear();
        spareComponents_ = std::move(comps);
        spareObjects_ = std::move(objs);
        spareTops_ = std::move(tops);
    }
    if (tearingDown_) return;
    if (pendingLoad_ >= 0) {
        int idx = pendingLoad_;
        // Cleared first, so a load requested while the new scene builds is kept for the next
        // flush.
        pendingLoad_ = -1;
        doLoad(idx);
    }
    advanceAsync();
}

// A bad index is logged and leaves the current scene untouched. Otherwise every root that is not
// persistent is destroyed before the new scene is built.
void World::doLoad(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= int(scenes_.size())) {
        log_.error("Scene build index " + std::to_string(buildIndex) + " is not in the scene list");
        return;
    }
    for (auto& r : roots_)
        if (!r->persistent_ && !r->destroyed()) {
            r->markDestroyed();
            destroyQueue_.push_back(r.get());
        }
    // The nested flush would start queued or async loads in the middle of this one, so both are
    // set aside around it.
    int saved = pendingLoad_;
    pendingLoad_ = -1;
    // Destroy the old scene fully before building the new one.
    auto asyncSaved = std::move(asyncLoads_);
    asyncLoads_.clear();
    flush();
    asyncLoads_ = std::move(asyncSaved);
    pendingLoad_ = saved;
    activeScene_ = buildIndex;
    BuildScope scope(*this);
    scenes_[buildIndex].build(*this);
}

// Only records the request; the last call before the flush wins.
void World::loadScene(int buildIndex) {
    pendingLoad_ = buildIndex;
}

// Replaces the scene before returning, so the old scene's objects, possibly including the
// caller's, are already freed by then.
void World::loadSceneNow(int buildIndex) {
    pendingLoad_ = -1;
    doLoad(buildIndex);
}

std::shared_ptr<AsyncLoad> World::loadSceneAsync(int buildIndex) {
    auto a = std::make_shared<AsyncLoad>();
    a->buildIndex = buildIndex;
    a->startedAt = clock_.realTime();
    a->duration = asyncDuration_;
    asyncLoads_.push_back(a);
    return a;
}

void World::advanceAsync() {
    for (size_t i = 0; i < asyncLoads_.size(); ++i) {
        auto a = asyncLoads_[i];
        double elapsed = clock_.realTime() - a->startedAt;
        bool loaded = elapsed + kTimeEpsilon >= a->duration;
        // With a duration of 2, progress after 0.5 seconds is 0.225; it then holds at 0.9 until
        // activation is allowed. A zero duration counts as loaded at once, so the division is not
        // reached.
        a->progress = loaded ? 0.9f : float(0.9 * elapsed / a->duration);
        if (loaded && a->allowSceneActivation && !a->isDone) {
            // Removed before doLoad, which moves the list aside; the local shared pointer keeps
            // the entry alive for the final updates.
            asyncLoads_.erase(asyncLoads_.begin() + long(i));
            doLoad(a->buildIndex);
            a->progress = 1;
            a->isDone = true;
            return;  // one activation per frame
        }
    }
}

void World::addPhaseHook(Phase phase, std::function<void()> fn) {
    hooks_[int(phase)].push_back(std::move(fn));
}

void World::runHooks(Phase phase) {
    // By index: a hook may create a service that adds a hook to this same phase.
    auto& list = hooks_[int(phase)];
    for (size_t i = 0; i < list.size(); ++i) {
        // Called through a copy, because a hook that adds another may reallocate the list while it
        // runs.
        auto fn = list[i];
        fn();
    }
}

// The clock moves first, so the rest of the frame sees the new time. Starts come before updates,
// and the flush comes before drawing, so destroyed objects are gone when the draw hooks run.
void World::step(double realSeconds) {
    clock_.advance(realSeconds);
    mainThread_.runPosted();
    runHooks(Phase::Input);
    runHooks(Phase::Physics);
    runStarts();
    // By index: an update may add components (they start next frame).
    for (size_t i = 0; i < updaters_.size(); ++i) {
        Component* c = updaters_[i];
        // enableCalled_ covers both the component's own flag and its parents' activity, which
        // saves a walk up the tree for each update.
        if (c->started_ && c->enableCalled_ && !c->destroyed()) c->update();
    }
    for (size_t i = 0; i < lateUpdaters_.size(); ++i) {
        Component* c = lateUpdaters_[i];
        if (c->started_ && c->enableCalled_ && !c->destroyed()) c->lateUpdate();
    }
    scheduler_.runDue();
    runHooks(Phase::Tween);
    flush();
    runHooks(Phase::Draw);
}

void World::runFor(double seconds, double stepSeconds) {
    // Rounds to whole frames: 1 second in steps of 0.3 runs 3 frames. A quit request takes effect
    // after the current step finishes.
    long frames = std::lround(seconds / stepSeconds);
    for (long i = 0; i < frames && !quit_; ++i) step(stepSeconds);
}

void World::runFrames(int frames, double stepSeconds) {
    for (int i = 0; i < frames && !quit_; ++i) step(stepSeconds);
}

}  // namespace pf
