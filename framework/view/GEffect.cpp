/*
 * Creates an empty engine object at once and fills it with particle systems when the template
 * arrives. Until then play, stop and setOrderInLayer have nothing to act on. Callbacks for loading
 * and timed disposal hold only weak references, so the caller must keep the shared pointer for the
 * effect to finish loading.
 */
#include "framework/view/GEffect.h"

#include "framework/res/ResKestle.h"
#include "framework/res/ResLoader.h"
#include "framework/timer/Timer.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/MeshRenderer.h"
#include "platform/kestle/ParticleSystem.h"

namespace {
// "Assets/Game/eff/boom" gives "boom"; an address without a slash is used whole.
std::string fileNameOf(const std::string& address) {
    auto slash = address.rfind('/');
    return slash == std::string::npos ? address : address.substr(slash + 1);
}
} // namespace

std::shared_ptr<GEffect> GEffect::create(const std::string& address, Callback callback) {
    auto e = std::make_shared<GEffect>(address);
    // Called here and not in the constructor, because weak_from_this is empty until a shared
    // pointer owns the object.
    e->load(address, std::move(callback));
    return e;
}

GEffect::GEffect(const std::string& address) {
    if (auto* obj = kestle::GameObject::create(fileNameOf(address))) object_ = kestle::Handle<kestle::Object>(obj);
}

GEffect::~GEffect() = default;

kestle::GameObject* GEffect::gameObject() const { return dynamic_cast<kestle::GameObject*>(object_.get()); }

void GEffect::load(const std::string& address, Callback callback) {
    if (address.empty() || isDisposed_ || loaded_) return;
    std::weak_ptr<GEffect> weak = weak_from_this();
    ResLoader::loadRes<res::TemplateAsset>(address, [weak, callback](std::shared_ptr<res::TemplateAsset> tpl) {
        auto self = weak.lock();
        // A failed load, or an effect gone or already filled, ends here without running the
        // callback.
        if (!self || self->isDisposed_ || self->loaded_ || !tpl) return;
        kestle::GameObject* root = self->gameObject();
        if (!root) return;
        kestle::GameObject* inst = tpl->instantiate(root);
        if (!inst) return;
        // Set before the callback, which may call play at once; play does nothing while this is
        // false.
        self->loaded_ = true;
        for (auto* p : inst->getComponentsInChildren<kestle::ParticleSystem>(true))
            self->ps.emplace_back(p);
        if (callback) callback(*self);
    });
}

void GEffect::play(float time) {
    if (!loaded_ || isDisposed_) return;
    for (auto& p : ps)
        if (p) p->play(false);
    // Zero or less leaves the effect until dispose is called.
    if (time > 0) {
        std::weak_ptr<GEffect> weak = weak_from_this();
        Timer::callLater(
            time,
            [weak] {
                if (auto self = weak.lock()) self->dispose();
            },
            Timer::Owner(object_));
    }
}

void GEffect::stop() {
    for (auto& p : ps)
        if (p) p->stop(false);
}

// Reaches only systems already loaded; a value given earlier is not remembered.
void GEffect::setOrderInLayer(int value) {
    for (auto& p : ps)
        if (p)
            if (auto* r = p->getComponent<kestle::Renderer>()) r->sortingOrder = value;
}

void GEffect::dispose() {
    // Set first, so a template arriving later is ignored. loaded_ keeps its value, so isLoaded()
    // can still be true after disposal.
    isDisposed_ = true;
    if (auto* obj = gameObject()) kestle::destroyImmediate(obj);
    ps.clear();
}
