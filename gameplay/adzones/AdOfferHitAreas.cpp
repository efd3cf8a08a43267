/*
 * Supplies the data that turns the shared offer logic into separate zone kinds. Each rule()
 * returns a static built on its first call, so zones of one kind share one rule and one cooldown
 * mark. The rule stores function pointers and the mark's address rather than values, so
 * configuration that changes later still takes effect on the next entry.
 */
#include "gameplay/adzones/AdOfferHitAreas.h"

#include "gameplay/adzones/AdZoneConfig.h"

#include "progress/mgrGame.h"

#include "framework/config/cop_db.h"
#include "platform/kestle/ComponentRegistry.h"

KESTLE_COMPONENT(AdAddTimeHitArea) { c.base<AdOfferHitArea>(); }
KESTLE_COMPONENT(AdCapacityHitArea) { c.base<AdOfferHitArea>(); }
KESTLE_COMPONENT(AdScaleHitArea) { c.base<AdOfferHitArea>(); }
KESTLE_COMPONENT(AdSpeedHitArea) { c.base<AdOfferHitArea>(); }
KESTLE_COMPONENT(AdPrizeHitArea) { c.base<AdOfferHitArea>(); }

namespace {

using cop = db::cop_db;

int32_t addTimeOn() { return cop::b_show_hit_stage_add_time_area; }
// The capacity, scale and speed rules share this switch and levelupCooldown, but point to separate
// marks, so each kind measures its own elapsed time.
int32_t levelupOn() { return cop::b_show_hit_stage_levelup_area; }
int32_t prizeOn() { return cop::b_show_hit_stage_prize_area; }
int32_t addTimeCooldown() {
    // The quoted name only labels the warning; the value beside it is the one checked.
    return AdZoneConfig::cooldown("cd_show_hit_stage_add_time_area", cop::cd_show_hit_stage_add_time_area, 120);
}
int32_t levelupCooldown() {
    return AdZoneConfig::cooldown("cd_show_hit_stage_levelup_area", cop::cd_show_hit_stage_levelup_area, 120);
}
// Checked as a pair with the start delay, so a list of just [60] gives the default 30 here, not
// 60.
int32_t prizeCooldown() { return AdZoneConfig::prizeDialogTime().cooldown; }

} // namespace

const OfferZoneRule& AdAddTimeHitArea::rule() const {
    // Values follow the member order of OfferZoneRule. The four flags are excludeBossModes,
    // testNoAdModes, stopHoleFirst and waitSinceStart; two swapped by mistake would still compile.
    static const OfferZoneRule r{"AdAddTimeHitArea", addTimeOn, addTimeCooldown,
                                 &mgrGame::lastHitStageAdAddTimeAreaTime, mgrGame::markHitStageAdAddTimeAreaTime,
                                 "add_time", true, true, true, false, adzones::PANEL_ADD_TIME};
    return r;
}

const OfferZoneRule& AdCapacityHitArea::rule() const {
    static const OfferZoneRule r{"AdCapacityHitArea", levelupOn, levelupCooldown,
                                 &mgrGame::lastHitStageAdCapacityAreaTime, mgrGame::markHitStageAdCapacityAreaTime,
                                 "add_capacity", true, false, false, false, adzones::PANEL_LEVELUP_CAPACITY};
    return r;
}

const OfferZoneRule& AdScaleHitArea::rule() const {
    static const OfferZoneRule r{"AdScaleHitArea", levelupOn, levelupCooldown,
                                 &mgrGame::lastHitStageAdScaleAreaTime, mgrGame::markHitStageAdScaleAreaTime,
                                 "add_hole_scale", true, true, false, false, adzones::PANEL_LEVELUP_SCALE};
    return r;
}

const OfferZoneRule& AdSpeedHitArea::rule() const {
    static const OfferZoneRule r{"AdSpeedHitArea", levelupOn, levelupCooldown,
                                 &mgrGame::lastHitStageAdSpeedAreaTime, mgrGame::markHitStageAdSpeedAreaTime,
                                 "extral_get_money", false, true, false, false, adzones::PANEL_LEVELUP_SPEED};
    return r;
}

const OfferZoneRule& AdPrizeHitArea::rule() const {
    // The last flag adds the start delay, tested before the cooldown: with the default of 20, an
    // entry 15 seconds after start fails however old the mark is.
    static const OfferZoneRule r{"AdPrizeHitArea", prizeOn, prizeCooldown,
                                 &mgrGame::lastHitStageAdPrizeAreaTime, mgrGame::markHitStageAdPrizeAreaTime,
                                 "ad_add_prize_count", true, false, false, true, adzones::PANEL_PRIZE};
    return r;
}
