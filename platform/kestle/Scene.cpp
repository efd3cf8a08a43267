/*
 * Keeps the engine's list of loaded scenes and moves scenes in and out of it. Both load paths
 * parse a SceneDocument first and change scenes only through activate(), so a file that fails to
 * load leaves the current ones alone; loadScene() does this at once, while loadSceneAsync() only
 * queues a request for pumpSceneLoads(). Unloaded scenes go to graveyardScenes rather than being
 * freed on the spot, so pointers to them outlast the call.
 */
#include "platform/kestle/Scene.h"

#include "platform/kestle/Log.h"
#include "platform/kestle/Template.h"
#include "platform/kestle/detail/EngineImpl.h"

#include <algorithm>

namespace kestle {

std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> out;
    for (auto& r : roots_)
        if (!r->isDestroyed()) out.push_back(r.get());
    return out;
}

namespace {
Engine::Impl* eng() { return EngineAccess::impl(); }

// Replaces or adds to the loaded scenes with a checked document.
Scene* activate(Engine::Impl& e, const std::string& address, LoadSceneMode mode, const SceneDocument& doc) {
    if (mode == LoadSceneMode::Single) {
        // The list is emptied before anything is destroyed, so code run by the teardown finds no
        // scene loaded or active.
        auto old = std::move(e.scenes);
        e.scenes.clear();
        e.active = nullptr;
        for (auto& s : old) {
            EngineAccess::destroyAll(*s);
            EngineAccess::setLoaded(*s, false);
        }
        // Scene objects are gone; the Scene records themselves may still be named by a
        // caller's pointer until the frame ends.
        for (auto& s : old) e.graveyardScenes.push_back(std::move(s));
    }
    Scene* s = EngineAccess::newScene(e, doc.name(), address);
    // Made active before its objects are created, so they already see it as the active scene; this
    // holds for additive loads too.
    e.active = s;
    doc.instantiateInto(*s);
    return s;
}
} // namespace

Scene* SceneManager::activeScene() {
    auto* e = eng();
    return e ? e->active : nullptr;
}

bool SceneManager::setActiveScene(Scene* s) {
    auto* e = eng();
    if (!e || !s) return false;
    // Only addresses are compared, so a pointer to an unloaded scene is refused without being
    // read.
    for (auto& x : e->scenes)
        if (x.get() == s) {
            e->active = s;
            return true;
        }
    return false;
}

Scene* SceneManager::createScene(std::string name) {
    auto* e = eng();
    if (!e) return nullptr;
    return EngineAccess::newScene(*e, std::move(name), "");
}

// When names repeat, the first in the list wins.
Scene* SceneManager::getSceneByName(std::string_view name) {
    auto* e = eng();
    if (!e) return nullptr;
    for (auto& s : e->scenes)
        if (s->name() == name) return s.get();
    return nullptr;
}

int SceneManager::sceneCount() {
    auto* e = eng();
    return e ? static_cast<int>(e->scenes.size()) : 0;
}

Scene* SceneManager::sceneAt(int index) {
    auto* e = eng();
    if (!e || index < 0 || index >= static_cast<int>(e->scenes.size())) return nullptr;
    return e->scenes[index].get();
}

Scene* SceneManager::dontDestroyOnLoadScene() {
    auto* e = eng();
    return e ? e->keptScene.get() : nullptr;
}

Scene* SceneManager::loadScene(const std::string& address, LoadSceneMode mode) {
    auto* e = eng();
    if (!e) {
        Log::error("loadScene(\"" + address + "\"): no engine is running");
        return nullptr;
    }
    std::string err;
    auto doc = SceneDocument::load(address, &err);
    if (!doc) {
        Log::error("loadScene: " + err);
        return nullptr;
    }
    return activate(*e, address, mode, *doc);
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(const std::string& address, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    auto* e = eng();
    if (!e) {
        Log::error("loadSceneAsync(\"" + address + "\"): no engine is running");
        // The caller still gets an operation, already finished with the error.
        EngineAccess::finish(*op, nullptr, "no engine is running");
        return op;
    }
    e->sceneLoads.push_back({op, address, mode, false, nullptr});
    return op;
}

bool SceneManager::unloadScene(Scene* s) {
    auto* e = eng();
    if (!e || !s) return false;
    auto it = std::find_if(e->scenes.begin(), e->scenes.end(), [&](auto& p) { return p.get() == s; });
    if (it == e->scenes.end()) return false;
    // Holds the scene alive after the erase, as destroyAll() and perhaps e->active still refer to
    // it.
    auto keep = std::move(*it);
    e->scenes.erase(it);
    EngineAccess::destroyAll(*keep);
    EngineAccess::setLoaded(*keep, false);
    // Unloading B, the active one of A, B and C, makes A active; unloading an inactive scene
    // changes nothing here.
    if (e->active == s) e->active = e->scenes.empty() ? nullptr : e->scenes.front().get();
    e->graveyardScenes.push_back(std::move(keep));
    return true;
}

void Engine::Impl::pumpSceneLoads() {
    // One pass per frame: each pending load is read in its first frame and activated in
    // the first frame it is ready and allowed to.
    auto pending = std::move(sceneLoads);
    // Activation may run code that queues more loads; these land in the emptied list and wait for
    // the next pass.
    sceneLoads.clear();
    std::vector<detail::PendingSceneLoad> keep;
    for (auto& p : pending) {
        if (!p.read) {
            std::string err;
            auto doc = SceneDocument::load(p.address, &err);
            if (!doc) {
                Log::error("loadSceneAsync: " + err);
                EngineAccess::finish(*p.op, nullptr, err);
                continue;
            }
            // The void pointer keeps the SceneDocument deleter, and the cast back below relies on
            // this exact type.
            p.parsed = std::shared_ptr<void>(std::make_shared<SceneDocument>(std::move(*doc)));
            p.read = true;
            EngineAccess::setProgress(*p.op, 0.9f);
        }
        if (!p.op->allowSceneActivation()) {
            keep.push_back(std::move(p));
            continue;
        }
        auto* doc = static_cast<SceneDocument*>(p.parsed.get());
        Scene* s = activate(*this, p.address, p.mode, *doc);
        EngineAccess::finish(*p.op, s, "");
    }
    for (auto& k : keep) sceneLoads.push_back(std::move(k));
}

} // namespace kestle
