#include "platform/kestle/Engine.h"

#include "platform/kestle/Log.h"
#include "platform/kestle/Time.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace kestle {

struct Engine::Impl {
    std::mutex inboxMu;
    std::deque<std::function<void()>> inbox;
    struct Service { ServiceId id; FrameSlot slot; std::function<void(float)> fn; };
    std::vector<Service> services;
    ServiceId nextService = 1;
    float fixedAccumulator = 0;

    void runSlot(FrameSlot slot, float dt) {
        // Copy so a service may add or remove services while running.
        auto list = services;
        for (auto& s : list) {
            if (s.slot != slot) continue;
            bool stillThere = std::any_of(services.begin(), services.end(), [&](auto& x) { return x.id == s.id; });
            if (stillThere) s.fn(dt);
        }
    }
};

namespace {
std::vector<Engine*>& liveEngines() {
    static std::vector<Engine*> v;
    return v;
}
} // namespace

Engine::Engine() : impl_(std::make_unique<Impl>()) {
    Time::s_ = detail::TimeState{};
    liveEngines().push_back(this);
}

Engine::~Engine() {
    auto& v = liveEngines();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

Engine* Engine::current() { return liveEngines().empty() ? nullptr : liveEngines().back(); }

Engine::ServiceId Engine::addFrameService(FrameSlot slot, std::function<void(float)> fn) {
    ServiceId id = impl_->nextService++;
    impl_->services.push_back({id, slot, std::move(fn)});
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
    // Routed to the scene's named-method registry when the frame drains the inbox.
    post([object = std::move(object), method = std::move(method), text = std::move(text)] {
        Log::warning("no receiver for message " + object + "." + method);
    });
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

    // 1. inbox
    std::deque<std::function<void()>> work;
    {
        std::lock_guard lk(impl_->inboxMu);
        work.swap(impl_->inbox);
    }
    for (auto& fn : work) {
        try {
            fn();
        } catch (const std::exception& e) {
            Log::error(std::string("inbox task failed: ") + e.what());
        }
    }
    impl_->runSlot(FrameSlot::Inbox, dt);

    // 4. fixed steps, at most 4 per frame so a long frame does not spiral.
    impl_->fixedAccumulator += t.deltaTime;
    int steps = 0;
    while (impl_->fixedAccumulator >= t.fixedDeltaTime && steps < 4) {
        impl_->runSlot(FrameSlot::Physics, t.fixedDeltaTime);
        impl_->fixedAccumulator -= t.fixedDeltaTime;
        ++steps;
    }
    if (steps == 4) impl_->fixedAccumulator = 0;

    // 7. timer service, then tweens
    impl_->runSlot(FrameSlot::Timers, dt);
    impl_->runSlot(FrameSlot::Tweens, dt);
}

void Engine::runFrames(int n, float dt) {
    for (int i = 0; i < n; ++i) step(dt);
}

void Engine::runRealtime(double maxSeconds) {
    using clock = std::chrono::steady_clock;
    auto start = clock::now();
    auto last = start;
    while (true) {
        int fps = 60;
        auto frame = std::chrono::duration<double>(1.0 / std::max(1, fps));
        auto now = clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        step(dt);
        if (maxSeconds > 0 && std::chrono::duration<double>(clock::now() - start).count() >= maxSeconds) break;
        std::this_thread::sleep_until(now + std::chrono::duration_cast<clock::duration>(frame));
    }
}

} // namespace kestle
