/*
 * Decides whether a hole entering a zone gets an offer. The subclass's rule() supplies the data,
 * and tryOpenOffer runs the checks in a fixed order, leaving at the first that fails. The kind's
 * mark changes only once they have all passed.
 */
#include "gameplay/adzones/AdOfferHitArea.h"

#include "gameplay/adzones/AdZoneConfig.h"
#include "gameplay/adzones/HoleEntry.h"

#include "services/adv/mgrAdv.h"
#include "progress/ProgressPanels.h"
#include "progress/mgrGame.h"

#include "framework/event/QKEventDispatcher.h"
#include "framework/utils/Tools.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Time.h"

KESTLE_COMPONENT(AdOfferHitArea) {
    c.field("iconObject", &AdOfferHitArea::iconObject);
    c.field("bHited", &AdOfferHitArea::bHited);
    c.field("originPos", &AdOfferHitArea::originPos);
}

void AdOfferHitArea::onContactBegin(kestle::Collider& other) {
    if (!adzones::holeOf(other)) return;
    tryOpenOffer();
}

void AdOfferHitArea::onContactEnd(kestle::Collider& other) {
    if (adzones::holeOf(other)) bHited = false;
}

bool AdOfferHitArea::tryOpenOffer() {
    const OfferZoneRule& r = rule();
    if (r.isOn() != 1) return false;
    const int32_t mode = mgrGame::usingModeId;
    if (r.excludeBossModes && (mode == 26 || mode == 28)) return false;
    // Set before the time and ad checks, so true means the hole entered an enabled zone, not that
    // an offer opened.
    bHited = true;

    if (r.waitSinceStart &&
        kestle::Time::realtimeSinceStartup() < static_cast<float>(AdZoneConfig::prizeDialogTime().sinceStart))
        return false;
    // With a cooldown of 120 and a mark of 1000, an entry at 1119 has 119 seconds elapsed and
    // stops; one at 1120 passes.
    const int64_t cooldown = r.cooldown();
    const int64_t now = Tools::nowSecond();
    const int64_t elapsed = now - *r.mark;
    if (elapsed < 0) {
        // The wall clock went back past the mark: the old mark no longer says when the
        // offer was shown, so it does not hold the zone.
        kestle::Log::info(std::string(r.zoneName) + ": the clock is before the last offer's mark; cooldown passed");
    } else if (elapsed < cooldown) {
        return false;
    }
    if (!mgrAdv::checkActive(r.adPoint)) return false;
    if (r.testNoAdModes && AdZoneConfig::isNoAdMode(mode)) return false;
    // Asked before takeMark, because nothing below restores the old mark if the panel does not
    // open.
    if (!ProgressPanels::canOpen(r.panel)) return false;

    r.takeMark();
    if (r.stopHoleFirst) QKEventDispatcher::DispatchEvent(MSG_FISH_BOSS_CAN_NOT_MOVE, {});
    return ProgressPanels::openPanel(r.panel);
}
