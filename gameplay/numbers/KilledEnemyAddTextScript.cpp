/*
 * Hands out floating texts, from the pool or as copies of a model, and runs one float for each
 * showText call. The text child is what moves; when its tween ends, finish puts it back at rest
 * and returns the whole object to the pool, from where take can hand it out again.
 */
#include "gameplay/numbers/KilledEnemyAddTextScript.h"

#include "framework/const/POOL_KEY_TYPE.h"
#include "framework/pool/Pool.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Template.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"

KESTLE_COMPONENT(KilledEnemyAddTextScript) { c.field("addTextObject", &KilledEnemyAddTextScript::addTextObject); }

namespace {
// A function-local static is built on first use, so the lookup can be installed at any time during
// startup.
KilledEnemyAddTextScript::ModelOfKill& modelLookup() {
    static KilledEnemyAddTextScript::ModelOfKill f;
    return f;
}
} // namespace

void KilledEnemyAddTextScript::setModelOfKill(ModelOfKill f) { modelLookup() = std::move(f); }

kestle::GameObject* KilledEnemyAddTextScript::modelOfKill(const std::any& payload) {
    const auto& f = modelLookup();
    return f ? f(payload) : nullptr;
}

KilledEnemyAddTextScript* KilledEnemyAddTextScript::take(const kestle::GameObject* model) {
    if (auto pooled = Pool::Inst().getByKey<kestle::GameObject>(POOL_KEY_TYPE::killedEnemyAddText))
        if (auto* s = pooled->getComponent<KilledEnemyAddTextScript>()) return s;
    if (!model) return nullptr;
    auto* obj = kestle::instantiate(*model, nullptr, false);
    if (!obj) return nullptr;
    auto* s = obj->getComponent<KilledEnemyAddTextScript>();
    if (!s) {
        kestle::Log::error("KilledEnemyAddTextScript: the killed-text model " + model->name() + " has none");
        kestle::destroy(obj);
        return nullptr;
    }
    // A new copy is brought to the state finish leaves pooled texts in, so callers need not tell
    // them apart.
    obj->setActive(false);
    obj->setParent(nullptr, true);
    return s;
}

void KilledEnemyAddTextScript::showText() {
    auto* text = addTextObject.get();
    if (!text) {
        kestle::Log::error("KilledEnemyAddTextScript: no addTextObject on " + name());
        finish();
        return;
    }
    // The component may be destroyed before the tween ends, so the callback holds a handle.
    kestle::Handle<KilledEnemyAddTextScript> self(this);
    auto seq = tween::sequence();
    seq->append(tween::move(text->transform(), {0, 4, 0}, 0.5f)->setRelative())->appendCallback([self] {
        if (auto* s = self.get()) s->finish();
    });
    seq->setTarget(kestle::Handle<kestle::Object>(&text->transform()));
}

void KilledEnemyAddTextScript::finish() {
    // The tween moved this child up by 4; without the reset the next showing would start that much
    // higher.
    if (auto* text = addTextObject.get()) text->transform().setLocalPosition({0, 0, 0});
    auto& obj = gameObject();
    obj.setParent(nullptr, true);
    obj.setActive(false);
    Pool::Inst().putByKey(POOL_KEY_TYPE::killedEnemyAddText,
                          std::static_pointer_cast<kestle::GameObject>(obj.shared_from_this()));
}
