/*
 * Unlocks and equips the skin when an ad this showcase asked for succeeds. Request ids collect in
 * openRequests_ as the base class sends them, and onMsgAdvShow looks the answering id up there
 * before granting anything.
 */
#include "gameplay/showcase/AdSkinHolder.h"

#include "services/adv/mgrAdv.h"
#include "progress/mgrGame.h"

#include "framework/config/db.h"
#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/Log.h"

#include <algorithm>

KESTLE_COMPONENT(AdSkinHolder) { c.base<AdSkinShowcase>(); }

void AdSkinHolder::onCreated() {
    refreshUsingSkin();
    registerUsingSkinChanged();
    QKEventDispatcher::RegisterEvent(BASE_MSG::ADV_SHOW_SUC, this, [this](const std::any& d) {
        if (auto* e = std::any_cast<AdvUserData>(&d)) onMsgAdvShow(*e);
    });
}

void AdSkinHolder::onMsgAdvShow(const AdvUserData& e) {
    if (e.advName != AD_UNLOCK_SKIN || !e.param || e.param->empty() || *e.param != std::to_string(skinId)) return;
    auto mine = std::find(openRequests_.begin(), openRequests_.end(), mgrAdv::answeringRequestId());
    if (mgrAdv::answeringRequestId() == 0 || mine == openRequests_.end()) return;
    // Erased before the grant, so a second success for the same request finds no entry and stops
    // above.
    openRequests_.erase(mine);
    if (!hasSkinRow()) return;
    if (!mgrGame::isUnlockedSkinId(skinId)) mgrGame::unlockSkinById(skinId);
    if (!mgrGame::isUsingSkinId(skinId)) mgrGame::setUsingSkinId(skinId);
}
