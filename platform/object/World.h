#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/log/Log.h"
#include "platform/object/Object.h"
#include "platform/random/Random.h"
#include "platform/store/KeyValueStore.h"
#include "platform/time/Clock.h"
#include "platform/time/MainThreadQueue.h"
#include "platform/time/Scheduler.h"

namespace pf {

// A named factory that builds a fresh object tree: "create a copy of the template under P".
struct Template {
    std::string name;
    std::function<void(Object& root)> build;
    explicit operator bool() const { return bool(build); }
};

// One entry of the scene list: build index = position in the list.
struct SceneDef {
    std::string name;
    std::function<void(World&)> build;
};

// An asynchronous scene load. It reaches progress 0.9 when loaded; with
// allowSceneActivation it then replaces the active scene and reads done.
struct AsyncLoad {
    int buildIndex = -1;
    float progress = 0;
    bool allowSceneActivation = true;
    bool isDone = false;
    double startedAt = 0;
    double duration = 0;
};

// The points of the frame where engine services do their work, in frame order.
enum class Phase { Input, Physics, Tween, Draw };

// Engine services (tweens, physics, input, ...) are owned by the World, created on first use.
class Service {
public:
    virtual ~Service() = default;
};

// The engine: the object tree of the active scene and of the objects kept across scenes,
// the frame clock, scheduler, log, random source, save store and the engine services.
//
// Frame order: clock -> work posted from other threads -> Input -> Physics (trigger contacts)
// -> start/update/lateUpdate -> due timers -> Tween -> end-of-frame (destruction, scene loads)
// -> Draw.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Clock& clock() { return clock_; }
    Scheduler& scheduler() { return scheduler_; }
    // Work handed over from other threads; run at the start of each frame (see there).
    MainThreadQueue& mainThread() { return mainThread_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    KeyValueStore& store() { return *store_; }
    void setStore(std::shared_ptr<KeyValueStore> s) { store_ = std::move(s); }

    // Objects
    Object& createObject(std::string name, Object* parent = nullptr);
    Object& instantiate(const Template& t, Object* parent = nullptr);
    void destroy(Object* o);
    void destroy(Object& o) { destroy(&o); }
    void destroy(Component* c);
    void dontDestroyOnLoad(Object& o);
    std::vector<Object*> roots() const;
    // Calls fn(Object&) for each live root, making no list of them (fn must not add roots).
    template <class F>
    void forEachRoot(F&& fn) const {
        for (auto& r : roots_)
            if (!r->destroyed()) fn(*r);
    }
    // First object with this name among live roots and their subtrees (active only unless asked).
    Object* find(const std::string& name, bool includeInactive = false) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (auto* r : roots())
            if (auto p = r->getComponentInChildren<T>(includeInactive)) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto* r : roots())
            for (auto* p : r->getComponentsInChildren<T>(includeInactive)) out.push_back(p);
        return out;
    }

    // While a build scope is open, awake/onEnable are held back and run, in creation order,
    // when the outermost scope closes: a scene builder sets fields before the components wake.
    class BuildScope {
    public:
        explicit BuildScope(World& w) : w_(w) { ++w_.building_; }
        ~BuildScope() { w_.endBuild(); }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        World& w_;
    };
    bool building() const { return building_ > 0; }

    // Scenes
    void setScenes(std::vector<SceneDef> scenes) { scenes_ = std::move(scenes); }
    const std::vector<SceneDef>& scenes() const { return scenes_; }
    int sceneCount() const { return int(scenes_.size()); }
    // Replaces the active scene at the end of this frame.
    void loadScene(int buildIndex);
    void reloadScene() { loadScene(activeScene_); }
    // Loads in the background for `duration` real seconds (see setAsyncLoadDuration).
    std::shared_ptr<AsyncLoad> loadSceneAsync(int buildIndex);
    void setAsyncLoadDuration(double seconds) { asyncDuration_ = seconds; }
    int activeSceneIndex() const { return activeScene_; }
    // Builds a scene right now (tests and start-up): destroys the current one first.
    void loadSceneNow(int buildIndex);

    // Frames
    void step(double realSeconds);
    // Steps fixed frames until `seconds` of real time have passed (headless runs, tests).
    void runFor(double seconds, double stepSeconds = 1.0 / 60.0);
    void runFrames(int frames, double stepSeconds = 1.0 / 60.0);
    void addPhaseHook(Phase phase, std::function<void()> fn);

    template <class T>
    T& service() {
        if (T* known = knownService<T>()) return *known;
        auto it = services_.find(typeid(T));
        T* s = nullptr;
        if (it != services_.end()) {
            s = static_cast<T*>(it->second.get());
        } else {
            auto made = std::make_unique<T>(*this);
            s = made.get();
            services_.emplace(typeid(T), std::move(made));
        }
        noteService(serviceSlot<T>(), s);
        return *s;
    }
    template <class T>
    T* findService() {
        if (T* known = knownService<T>()) return known;
        auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    // internal (Object)
    void registerComponent(Component& c, unsigned hooks);
    void activateComponent(Component& c);
    void deactivateComponent(Component& c);

private:
    friend class Object;
    void endBuild();
    void runStarts();
    void runHooks(Phase phase);
    void flush();
    void doLoad(int buildIndex);
    void destroyNow(std::unique_ptr<Object> o);
    void finalize(Object& o);
    void advanceAsync();

    Clock clock_;
    Scheduler scheduler_{clock_};
    MainThreadQueue mainThread_;
    Log log_;
    Random random_;
    std::shared_ptr<KeyValueStore> store_;
    std::vector<std::unique_ptr<Object>> roots_;
    // The components whose class overrides update, and those overriding lateUpdate, each in
    // creation order: a frame visits only these (most components have neither).
    std::vector<Component*> updaters_, lateUpdaters_;
    std::vector<Component*> pendingAwake_;
    std::vector<Component*> pendingStart_;
    std::vector<Object*> destroyQueue_;
    std::vector<Component*> destroyComponentQueue_;
    // Buffers flush() and runStarts() lend to their batches (see there).
    static constexpr size_t kFrameReserve = 64;
    std::vector<Object*> spareObjects_, spareTops_;
    std::vector<Component*> spareComponents_, spareStarts_;
    std::vector<std::function<void()>> hooks_[4];
    std::unordered_map<std::type_index, std::unique_ptr<Service>> services_;
    // The services again, by a number each service type draws once per run: a frame asks for
    // services many times, and this finds one without hashing its type.
    std::vector<Service*> serviceSlots_;
    static size_t nextServiceSlot();
    template <class T>
    static size_t serviceSlot() {
        static const size_t slot = nextServiceSlot();
        return slot;
    }
    template <class T>
    T* knownService() const {
        const size_t slot = serviceSlot<T>();
        return slot < serviceSlots_.size() ? static_cast<T*>(serviceSlots_[slot]) : nullptr;
    }
    void noteService(size_t slot, Service* s) {
        if (serviceSlots_.size() <= slot) serviceSlots_.resize(slot + 1, nullptr);
        serviceSlots_[slot] = s;
    }
    std::vector<SceneDef> scenes_;
    int activeScene_ = -1;
    int pendingLoad_ = -1;
    std::vector<std::shared_ptr<AsyncLoad>> asyncLoads_;
    double asyncDuration_ = 0;
    int building_ = 0;
    bool quit_ = false;
    bool tearingDown_ = false;
};

}  // namespace pf
