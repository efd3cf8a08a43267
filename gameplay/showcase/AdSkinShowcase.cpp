/*
 * Puts a skin's model on a stand and answers the hole's entry. onBegin takes the model from the
 * pool or has loadModel fetch it, and either way showModel places it, starts the turn and
 * refreshes badge and stand. onHoleEntered equips the skin or asks for an ad, and onRemoved stops
 * the turn and returns the model to the pool. Subclasses join in through beforeShow,
 * onUnlockRequested and refreshUsingSkin.
 */
#include "gameplay/showcase/AdSkinShowcase.h"

#include "gameplay/adzones/HoleEntry.h"
#include "gameplay/showcase/SkinModelAddress.h"

#include "services/adv/mgrAdv.h"
#include "progress/mItem.h"
#include "progress/mgrGame.h"

#include "framework/config/db.h"
#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/pool/Pool.h"
#include "framework/res/ResKestle.h"
#include "framework/res/mgrDownload.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/Log.h"
#include "platform/tween/TransformTweens.h"

KESTLE_COMPONENT(AdSkinShowcase) {
    c.field("adIconObject", &AdSkinShowcase::adIconObject);
    c.field("contentObject", &AdSkinShowcase::contentObject);
    c.field("skinObject", &AdSkinShowcase::skinObject);
    c.field("skinId", &AdSkinShowcase::skinId);
}

namespace {
std::string idText(int32_t id) { return std::to_string(id); }
} // namespace

bool AdSkinShowcase::hasSkinRow() {
    if (db::skin_template_db(idText(skinId))) return true;
    // hasSkinRow runs again at later entries of the hole, so the flag keeps the log to one
    // warning.
    if (!rowReported_) {
        rowReported_ = true;
        kestle::Log::warning(gameObject().name() + ": skin " + idText(skinId) +
                             " has no row in skin_template_db; the showcase stays empty");
    }
    return false;
}

void AdSkinShowcase::registerUsingSkinChanged() {
    QKEventDispatcher::RegisterEvent(BASE_MSG::MSG_USING_SKIN_CHANGED, this,
                                     [this](const std::any&) { onMsgUsingSkinChanged(); });
}

void AdSkinShowcase::refreshUsingSkin() {
    // A locked skin shows badge and stand, an owned one only the stand, and an owned one in use
    // neither, so equipping it also hides a model under the stand.
    if (auto* badge = adIconObject.get()) badge->setActive(!mgrGame::isUnlockedSkinId(skinId));
    if (auto* stand = contentObject.get()) stand->setActive(!mgrGame::isUsingSkinId(skinId));
}

void AdSkinShowcase::onMsgUsingSkinChanged() { refreshUsingSkin(); }

void AdSkinShowcase::onBegin() {
    if (!hasSkinRow()) return;
    auto key = mgrGame::getSkinObjectPoolKey(skinId);
    if (key) {
        if (auto pooled = Pool::Inst().getByKey<kestle::GameObject>(*key, false)) {
            showModel(pooled.get());
            return;
        }
    }
    loadModel();
}

void AdSkinShowcase::loadModel() {
    auto row = db::skin_template_db(idText(skinId));
    const std::string address = row ? row->prefab : std::string();
    if (!showcase::isSafeModelAddress(address)) {
        kestle::Log::warning(gameObject().name() + ": skin " + idText(skinId) + " model address \"" + address +
                             "\" refused (it must lie under Assets/)");
        showModel(nullptr);
        return;
    }
    // The load may finish after this component is destroyed, so the callback tests the handle
    // before it touches any member.
    kestle::Handle<kestle::Object> alive(this);
    mgrDownload::loadRes<res::TemplateAsset>(address, "", [this, alive, address](std::shared_ptr<res::TemplateAsset> t) {
        if (!alive) return; // the showcase went away while the model loaded
        if (!t || !t->get()) {
            kestle::Log::warning(gameObject().name() + ": skin model " + address + " did not load");
            // Passing null still runs beforeShow and refreshes badge and stand, so a failed load
            // leaves only the model out.
            showModel(nullptr);
            return;
        }
        kestle::GameObject* parent = contentObject ? contentObject.get() : &gameObject();
        showModel(t->instantiate(parent));
    });
}

void AdSkinShowcase::showModel(kestle::GameObject* model) {
    beforeShow();
    if (model) {
        skinObject = kestle::Handle<kestle::GameObject>(model);
        kestle::GameObject* parent = contentObject ? contentObject.get() : &gameObject();
        model->setParent(parent, false);
        model->setActive(true);
        // One full turn per loop: the angles run on from where they are (a shortest-way
        // turn to 360 would be no turn at all).
        kestle::Transform& t = model->transform();
        const glm::vec3 from = t.localEulerAngles();
        // From 30 degrees it turns to 390 and restarts at 30, the same pose, so the loop has no
        // visible jump.
        tween::localRotate(t, from + glm::vec3(0.0f, 360.0f, 0.0f), kTurnSeconds, tween::RotateMode::Beyond360)
            ->setLoops(-1, tween::LoopType::Restart)
            ->setTarget(kestle::Handle<kestle::Object>(&t));
    }
    refreshUsingSkin();
}

void AdSkinShowcase::onFrame() {
    if (skinId == 0 || !mItem::Inst) return;
    auto* badge = adIconObject.get();
    // refreshUsingSkin goes by the unlock state alone and may show the badge again; this check
    // then hides it when the bag holds the item.
    if (badge && badge->activeSelf() && mItem::Inst->getItemAmount(idText(skinId)) > 0) badge->setActive(false);
}

void AdSkinShowcase::onRemoved() {
    auto model = skinObject.lock();
    skinObject = {};
    if (!model) return;
    // The turn loops for ever, so it must end here or it would go on turning a model that lies in
    // the pool.
    tween::kill(model->transform());
    model->setParent(nullptr, false);
    model->setActive(false);
    // onBegin looks under the same key, so a later showcase of this skin can reuse the model.
    if (auto key = mgrGame::getSkinObjectPoolKey(skinId)) Pool::Inst().putByKey(*key, model);
}

void AdSkinShowcase::onContactBegin(kestle::Collider& other) {
    if (!adzones::holeOf(other)) return;
    onHoleEntered();
}

bool AdSkinShowcase::onHoleEntered() {
    if (skinId == 0 || !hasSkinRow()) return false;
    if (mgrGame::isUnlockedSkinId(skinId)) {
        mgrGame::setUsingSkinId(skinId);
        return true;
    }
    // The id is known before the call: a bridge may answer within it.
    const uint64_t requestId = mgrAdv::nextRequestId();
    // The id goes as plain text, 12 as "12", the form AdSkinHolder compares with the ad's
    // parameter.
    if (!mgrAdv::dispatchAdv(AD_UNLOCK_SKIN, idText(skinId))) return false;
    onUnlockRequested(requestId);
    return true;
}
