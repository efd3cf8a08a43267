#include "platform/kestle/Engine.h"

#include "platform/kestle/Application.h"
#include "platform/kestle/Input.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Time.h"
#include "platform/kestle/detail/EngineImpl.h"
#include "platform/kestle/gui/ImmediateGui.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

namespace kestle {

namespace {
std::vector<Engine*>& liveEngines() {
    // Never destroyed: static singletons of other layers ask for the current engine in
    // their destructors at exit, whatever order the statics go in.
    static auto* v = new std::vector<Engine*>();
    return *v;
}
constexpr int kMaxFixedSteps = 4; // a long frame does not spiral into ever more steps
} // namespace

void Engine::Impl::runSlot(FrameSlot slot, float dt) {
    // The slot's services as they stand now, so one may add or remove services while
    // running. A pass inside a service's call (a slot run from within another) takes a
    // list of its own.
    std::vector<Service> own;
    std::vector<Service>& list = slotPassBusy ? own : slotPass;
    const bool outer = !slotPassBusy;
    slotPassBusy = true;
    for (auto& s : services)
        if (s.slot == slot) list.push_back(s);
    for (auto& s : list) {
        bool stillThere = std::any_of(services.begin(), services.end(), [&](auto& x) { return x.id == s.id; });
        if (!stillThere) continue;
        try {
            (*s.fn)(dt);
        } catch (const std::exception& e) {
            Log::error(std::string("frame service failed: ") + e.what());
        }
    }
    list.clear();
    if (outer) slotPassBusy = false;
}

void Engine::Impl::runList(std::vector<std::weak_ptr<Behaviour>>& list, unsigned bit, const char* what) {
    // Entries added while the pass runs wait for the next pass. The pass also closes the
    // gaps of the entries that are gone, moving the live ones forward as it goes, so a
    // frame with a destroyed behaviour costs no second walk over the list.
    const size_t n = list.size();
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i) {
        auto b = list[i].lock();
        if (!b || b->isDestroyed() || (EngineAccess::skipped(*b) & bit)) continue;
        if (kept != i) list[kept] = std::move(list[i]);
        ++kept;
        if (!EngineAccess::started(*b) || !b->isActiveAndEnabled()) continue;
        detail::safeCall(what, *b, [&] {
            switch (bit) {
            case detail::HookUpdate: b->onFrame(); break;
            case detail::HookLateUpdate: b->onAfterFrame(); break;
            default: b->onPhysicsStep(); break;
            }
        });
        // Taken off the list by its own hook: it goes now.
        if (b->isDestroyed() || (EngineAccess::skipped(*b) & bit)) --kept;
    }
    if (kept != n) list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.begin() + static_cast<std::ptrdiff_t>(n));
}

void Engine::Impl::runStarts() {
    std::vector<std::weak_ptr<Behaviour>> batch;
    batch.swap(startQueue);
    for (auto& w : batch) {
        auto b = w.lock();
        if (!b || b->isDestroyed() || EngineAccess::started(*b) || !b->isActiveAndEnabled()) continue;
        EngineAccess::markStarted(*b);
        detail::safeCall("onBegin", *b, [&] { b->onBegin(); });
    }
}

void Engine::Impl::flushDestroyed() {
    // Destroys queued during this flush (by onRemoved hooks) are handled in the same pass.
    while (!destroyQueue.empty()) {
        auto batch = std::move(destroyQueue);
        destroyQueue.clear();
        for (auto& o : batch) {
            if (auto* g = dynamic_cast<GameObject*>(o.get())) {
                EngineAccess::teardown(*g);
                EngineAccess::unlink(*g);
            } else if (auto* c = dynamic_cast<Component*>(o.get())) {
                EngineAccess::teardown(*c);
                EngineAccess::unlink(*c);
            }
        }
        for (auto& o : batch) graveyard.push_back(std::move(o));
    }
}

Engine::Engine() : impl_(std::make_unique<Impl>()) {
    Time::s_ = detail::TimeState{};
    detail::RoutineClock::eofPhase = 0;
    detail::RoutineClock::inEofPhase = false;
    liveEngines().push_back(this);
    // The first scene objects go into until a scene is loaded.
    EngineAccess::newScene(*impl_, "Untitled", "");
    impl_->keptScene = std::make_unique<Scene>();
    EngineAccess::setName(*impl_->keptScene, "DontDestroyOnLoad");
}

Engine::~Engine() {
    // Everything still alive gets its onDisabled/onRemoved, kept objects included.
    impl_->tearingDown = true;
    auto all = std::move(impl_->scenes);
    for (auto& s : all) EngineAccess::destroyAll(*s);
    if (impl_->keptScene) EngineAccess::destroyAll(*impl_->keptScene);
    impl_->flushDestroyed();
    for (auto& r : impl_->routines) r->stopped = true;
    impl_->iteratingRoutines = false;
    impl_->sweepRoutines();
    impl_->graveyard.clear();
    all.clear();
    impl_->keptScene.reset();
    auto& v = liveEngines();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

Engine* Engine::current() { return liveEngines().empty() ? nullptr : liveEngines().back(); }

Engine::ServiceId Engine::addFrameService(FrameSlot slot, std::function<void(float)> fn) {
    ServiceId id = impl_->nextService++;
    impl_->services.push_back({id, slot, std::make_shared<const std::function<void(float)>>(std::move(fn))});
    return id;
}

void Engine::removeFrameService(ServiceId id) {
    auto& s = impl_->services;
    s.erase(std::remove_if(s.begin(), s.end(), [&](auto& x) { return x.id == id; }), s.end());
}

void Engine::post(std::function<void()> fn) {
    std::lock_guard lk(impl_->inboxMu);
    impl_->inbox.push_back(std::move(fn));
}

void Engine::postMessage(std::string object, std::string method, std::string text) {
    post([object = std::move(object), method = std::move(method), text = std::move(text)] {
        deliverMessage(object, method, text);
    });
}

bool Engine::deliverMessage(const std::string& object, const std::string& method, const std::string& text) {
    GameObject* target = GameObject::find(object);
    if (!target) {
        Log::warning("message " + method + " not delivered: no active object named \"" + object + "\"");
        return false;
    }
    bool any = target->sendMessage(method, text);
    if (!any) Log::warning("message not delivered: object \"" + object + "\" has no method \"" + method + "\"");
    return any;
}

void Engine::step(float dt) {
    if (dt < 0) dt = 0;
    auto& t = Time::s_;
    t.unscaledDeltaTime = dt;
    t.deltaTime = dt * t.timeScale;
    t.unscaledTime += dt;
    t.time += t.deltaTime;
    t.realtime += dt;
    t.frameCount += 1;
    impl_->inStep = true;

    // 1. inbox (work posted from any thread, named-method messages), then pending scene
    //    loads and the Inbox slot (HTTP polling).
    //    The tasks are taken into a list kept for the next frame (one of its own for a
    //    step run from inside a task), so a frame with an empty inbox allocates nothing.
    std::optional<std::deque<std::function<void()>>> own; // a deque allocates when made
    auto& work = impl_->inboxWork.empty() ? impl_->inboxWork : own.emplace();
    {
        std::lock_guard lk(impl_->inboxMu);
        if (!impl_->inbox.empty()) work.swap(impl_->inbox);
    }
    for (auto& fn : work) {
        try {
            fn();
        } catch (const std::exception& e) {
            Log::error(std::string("inbox task failed: ") + e.what());
        }
    }
    work.clear();
    impl_->pumpSceneLoads();
    impl_->runSlot(FrameSlot::Inbox, dt);

    // 2. input for this frame, and the services that hand it on (the UI's pointer events)
    Input::latch();
    impl_->runSlot(FrameSlot::Input, dt);

    // 3. onBegin of behaviours created or first enabled since the last frame
    impl_->runStarts();

    // 4. fixed steps: onPhysicsStep, then physics (which calls the trigger and collision
    //    hooks), as many as the accumulated scaled time asks, at most kMaxFixedSteps.
    impl_->fixedAccumulator += t.deltaTime;
    int steps = 0;
    float realDelta = t.deltaTime;
    while (impl_->fixedAccumulator >= t.fixedDeltaTime && steps < kMaxFixedSteps) {
        t.deltaTime = t.fixedDeltaTime; // onPhysicsStep reads the fixed step as its delta
        impl_->runList(impl_->fixedList, detail::HookFixedUpdate, "onPhysicsStep");
        impl_->runSlot(FrameSlot::Physics, t.fixedDeltaTime);
        t.deltaTime = realDelta;
        impl_->fixedAccumulator -= t.fixedDeltaTime;
        ++steps;
    }
    if (steps == kMaxFixedSteps) impl_->fixedAccumulator = 0;

    // 5. onFrame
    impl_->runList(impl_->updateList, detail::HookUpdate, "onFrame");
    // 6. routines waiting on frames, time or conditions
    impl_->runRoutines(false);
    // 7. the UI timer service, then tweens
    impl_->runSlot(FrameSlot::Timers, dt);
    impl_->runSlot(FrameSlot::Tweens, dt);
    // 8. onAfterFrame
    impl_->runList(impl_->lateList, detail::HookLateUpdate, "onAfterFrame");
    // 9. routines waiting for the end of the frame
    impl_->runRoutines(true);
    // 10. the immediate-mode GUI pass (drawn by a window back end, measured headless)
    gui::ImmediateGui::runPass();
    // 11. unlink what was destroyed
    impl_->flushDestroyed();
    impl_->graveyard.clear();
    impl_->inStep = false;
}

void Engine::runFrames(int n, float dt) {
    for (int i = 0; i < n && !Application::quitRequested(); ++i) step(dt);
}

void Engine::runRealtime(double maxSeconds) {
    using clock = std::chrono::steady_clock;
    auto start = clock::now();
    auto last = start;
    while (!Application::quitRequested()) {
        int fps = Application::targetFrameRate();
        auto frame = std::chrono::duration<double>(1.0 / std::max(1, fps > 0 ? fps : 60));
        auto now = clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        step(dt);
        if (maxSeconds > 0 && std::chrono::duration<double>(clock::now() - start).count() >= maxSeconds) break;
        std::this_thread::sleep_until(now + std::chrono::duration_cast<clock::duration>(frame));
    }
}

void Engine::setApplicationPause(bool paused) {
    forEachBehaviour([&](Behaviour& b) { detail::safeCall("onAppPause", b, [&] { b.onAppPause(paused); }); });
}

void Engine::setApplicationFocus(bool focused) {
    Application::s_.focused = focused;
    forEachBehaviour([&](Behaviour& b) { detail::safeCall("onAppFocus", b, [&] { b.onAppFocus(focused); }); });
}

void Engine::forEachBehaviour(const std::function<void(Behaviour&)>& fn) {
    std::vector<std::shared_ptr<Behaviour>> all;
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (o.isDestroyed() || !o.activeInHierarchy()) return;
        for (auto& c : o.components())
            if (auto b = std::dynamic_pointer_cast<Behaviour>(c); b && b->isActiveAndEnabled()) all.push_back(b);
        for (auto& ch : o.children()) walk(*ch);
    };
    for (auto& s : impl_->scenes)
        for (auto& r : EngineAccess::roots(*s)) walk(*r);
    if (impl_->keptScene)
        for (auto& r : EngineAccess::roots(*impl_->keptScene)) walk(*r);
    for (auto& b : all)
        if (!b->isDestroyed()) fn(*b);
}

} // namespace kestle
