// Internal to platform/kestle: the engine's state and the helpers that reach into the
// private parts of objects, components and scenes. Nothing outside this folder includes
// it.
#pragma once
#include "platform/kestle/Engine.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Routine.h"
#include "platform/kestle/Scene.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kestle {

namespace detail {

enum HookBit : unsigned { HookUpdate = 1, HookLateUpdate = 2, HookFixedUpdate = 4 };

struct RoutineControl {
    std::weak_ptr<Object> owner;
    Behaviour* ownerRaw = nullptr;
    Routine root;
    bool stopped = false;
    bool finished = false;
    bool running = false;
};

// Runs a hook, logging what it throws instead of letting it end the frame.
void safeCall(const char* what, Component& c, const std::function<void()>& fn);

struct PendingSceneLoad {
    std::shared_ptr<AsyncOperation> op;
    std::string address;
    LoadSceneMode mode;
    bool read = false;
    std::shared_ptr<void> parsed; // the checked document, held until activation
};

} // namespace detail

struct Engine::Impl {
    std::mutex inboxMu;
    std::deque<std::function<void()>> inbox;
    std::deque<std::function<void()>> inboxWork; // the tasks step() runs, reused
    // A service's function is shared so a slot's pass can hold the ones it runs (one may
    // remove another, or itself) without copying the functions.
    struct Service { ServiceId id; FrameSlot slot; std::shared_ptr<const std::function<void(float)>> fn; };
    std::vector<Service> services;
    std::vector<Service> slotPass; // reused by runSlot
    bool slotPassBusy = false;
    ServiceId nextService = 1;
    float fixedAccumulator = 0;

    // Scenes: loaded ones in load order, and the one for kept objects.
    std::vector<std::unique_ptr<Scene>> scenes;
    std::unique_ptr<Scene> keptScene;
    Scene* active = nullptr;
    std::vector<detail::PendingSceneLoad> sceneLoads;
    // Unloaded scene records, freed when the frame ends.
    std::vector<std::unique_ptr<Scene>> graveyardScenes;

    // Frame lists (weak: a dead entry is dropped on the next pass).
    std::vector<std::weak_ptr<Behaviour>> updateList, lateList, fixedList, startQueue;
    // Destroyed with destroy(), unlinked at the end of the frame.
    std::vector<std::shared_ptr<Object>> destroyQueue;
    // Unlinked now (destroyImmediate, scene unload) but kept in memory until the frame
    // ends, so a hook that destroyed its own object can still return safely.
    std::vector<std::shared_ptr<Object>> graveyard;

    std::vector<std::shared_ptr<detail::RoutineControl>> routines;
    bool iteratingRoutines = false;
    bool inStep = false;
    bool tearingDown = false;
    // The physics world (platform/kestle/physics/), made on first use. Declared last so
    // it goes first, after the teardown above has taken every collider out of it.
    std::shared_ptr<void> physicsWorld;

    void runSlot(FrameSlot slot, float dt);
    void runList(std::vector<std::weak_ptr<Behaviour>>& list, unsigned bit, const char* what);
    void runStarts();
    void runRoutines(bool endOfFrame);
    void sweepRoutines();
    void flushDestroyed();
    void pumpSceneLoads();
};

// Reaches the private state of the engine's types; used by the kestle sources only.
struct EngineAccess {
    static Engine::Impl* impl(); // of the current engine, or null
    static Scene* newScene(Engine::Impl& e, std::string name, std::string path);

    // Lifecycle.
    static void attached(GameObject& o, Behaviour& b);
    static void activate(GameObject& o);    // onCreated + onEnabled down the active subtree
    static void deactivate(GameObject& o);  // onDisabled + stop routines down the subtree
    static void enableChanged(Behaviour& b);
    static void markDestroyed(GameObject& o);
    static void markDestroyed(Component& c);
    static void teardown(GameObject& o);    // onDisabled + onRemoved down the subtree
    static void teardown(Component& c);
    static void unlink(GameObject& o);      // out of its parent or scene
    static void unlink(Component& c);
    static void stopRoutines(Behaviour& b);
    static void forgetRoutine(Behaviour& b, const std::shared_ptr<detail::RoutineControl>& c);
    static void queueStart(Behaviour& b);
    static unsigned skipped(const Behaviour& b) { return b.skipHooks_; }
    static bool started(const Behaviour& b) { return b.started_; }
    static void markStarted(Behaviour& b) { b.started_ = true; }
    static void setName(Scene& s, std::string n) { s.name_ = std::move(n); }
    // Destroys every object of the scene now (onDisabled/onRemoved) and empties it.
    static void destroyAll(Scene& s);

    // Tree.
    static void addRoot(Scene& s, std::shared_ptr<GameObject> o);
    static std::shared_ptr<GameObject> removeRoot(Scene& s, GameObject& o);
    static std::vector<std::shared_ptr<GameObject>>& roots(Scene& s) { return s.roots_; }
    static void setSceneOf(GameObject& o, Scene* s) { o.scene_ = s; }
    static void setLoaded(Scene& s, bool on) { s.loaded_ = on; }
    static void setPath(Scene& s, std::string p) { s.path_ = std::move(p); }
    static GameObject*& parentOf(GameObject& o) { return o.parent_; }
    static std::vector<std::shared_ptr<GameObject>>& childrenOf(GameObject& o) { return o.children_; }
    static std::vector<std::shared_ptr<Component>>& componentsOf(GameObject& o) { return o.components_; }

    // A detached object for template building: no scene, no lifecycle until placed.
    static std::shared_ptr<GameObject> makeDetached(std::string name);
    // Places a detached tree under `parent` (or as a root of the active scene) and runs
    // onCreated/onEnabled for it.
    static GameObject* place(std::shared_ptr<GameObject> o, GameObject* parent, Scene* scene);

    // Async operation fields.
    static void setProgress(AsyncOperation& op, float p) { op.progress_ = p; }
    static void finish(AsyncOperation& op, Scene* s, std::string err);
};

} // namespace kestle
