// Engine objects of the bundle layer that wrap the engine's own formats: object
// templates (kestle::Template) and the scene loader that builds a scene document from
// a bundle into the engine's scenes.
#pragma once
#include "framework/res/AssetBundleLoadOperation.h"
#include "framework/res/ResAssets.h"

#include "platform/kestle/Template.h"

namespace res {

// An object template from a bundle; instantiate() builds a deep copy.
class TemplateAsset : public Asset {
public:
    explicit TemplateAsset(std::shared_ptr<kestle::Template> t) : template_(std::move(t)) {}
    const std::shared_ptr<kestle::Template>& get() const { return template_; }
    kestle::GameObject* instantiate(kestle::GameObject* parent = nullptr) const { return template_->instantiate(parent); }

private:
    std::shared_ptr<kestle::Template> template_;
};

// Checks a template document; null with `error` naming the source and the fault.
std::shared_ptr<Asset> decodeTemplate(const std::string& name, const std::string& bytes, std::string& error);

// Builds a scene document into the engine: replacing the loaded scenes (objects kept
// with dontDestroyOnLoad stay) or added to them; held at 0.9 until activation is allowed.
std::shared_ptr<SceneLoadRequest> loadSceneIntoEngine(const SceneAsset& scene, const std::string& sceneName, bool additive,
                                                      bool allowActivation);

} // namespace res
