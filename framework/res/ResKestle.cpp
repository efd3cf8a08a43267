/*
 * Turns JSON text from bundles into engine objects. Templates are decoded in one go; a scene is
 * parsed at once, but building it is left to an `activate` step stored in the returned request.
 * Parse errors therefore show up before any open scene is touched.
 */
#include "framework/res/ResKestle.h"

#include "platform/kestle/JsonRead.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Scene.h"

namespace res {

std::shared_ptr<Asset> decodeTemplate(const std::string& name, const std::string& bytes, std::string& error) {
    kestle::Json doc;
    std::string bad;
    if (!kestle::parseJson(bytes, doc, &bad)) {
        error = "template " + name + " is not valid JSON (" + bad + ")";
        return nullptr;
    }
    std::string why;
    auto t = kestle::Template::fromJson(doc, name, &why);
    if (!t) {
        error = why.empty() ? "template " + name + " does not build" : why;
        return nullptr;
    }
    return std::make_shared<TemplateAsset>(std::move(t));
}

std::shared_ptr<SceneLoadRequest> loadSceneIntoEngine(const SceneAsset& scene, const std::string& sceneName, bool additive,
                                                      bool allowActivation) {
    kestle::Json doc;
    std::string why;
    std::optional<kestle::SceneDocument> parsed;
    // After a JSON error `parsed` stays empty, so both kinds of failure meet in the check below
    // with their reason in `why`.
    if (!kestle::parseJson(scene.json(), doc, &why)) why = "not valid JSON (" + why + ")";
    else parsed = kestle::SceneDocument::fromJson(doc, sceneName, &why);
    if (!parsed) {
        kestle::Log::error("scene " + sceneName + ": " + (why.empty() ? "not valid JSON" : why));
        return nullptr;
    }
    auto req = std::make_shared<SceneLoadRequest>();
    req->progress = 0.9f;
    // The request stores this closure, so capturing it weakly avoids a cycle that would keep both
    // alive for good.
    req->activate = [req = std::weak_ptr<SceneLoadRequest>(req), document = std::move(*parsed), additive]() {
        // Scene 0 is unloaded until none is left; the break on a refused unload keeps the loop
        // from retrying the same scene forever.
        if (!additive) {
            // A single load replaces every loaded scene; kept objects live apart.
            while (kestle::SceneManager::sceneCount() > 0)
                if (!kestle::SceneManager::unloadScene(kestle::SceneManager::sceneAt(0))) break;
        }
        auto* s = kestle::SceneManager::createScene(document.name());
        if (s) {
            document.instantiateInto(*s);
            kestle::SceneManager::setActiveScene(s);
        }
        if (auto r = req.lock()) {
            r->progress = 1.0f;
            r->isDone = true;
        }
    };
    // Comes after `activate` is assigned, so that permission given here finds the step in place.
    req->setAllowSceneActivation(allowActivation);
    return req;
}

} // namespace res
