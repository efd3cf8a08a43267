// The five offer-zone kinds; each is its rule's data (AdOfferHitArea.h):
//
//   kind               switch / cooldown (default)                         ad point             opens
//   AdAddTimeHitArea   b_show_hit_stage_add_time_area / cd_... (120 s)     "add_time"           PanelAddTime
//   AdCapacityHitArea  b_show_hit_stage_levelup_area / cd_... (120 s)      "add_capacity"       PanelLevelupCapacity
//   AdScaleHitArea     b_show_hit_stage_levelup_area / cd_... (120 s)      "add_hole_scale"     PanelLevelupScale
//   AdSpeedHitArea     b_show_hit_stage_levelup_area / cd_... (120 s)      "extral_get_money"   PanelLevelupSpeed
//   AdPrizeHitArea     b_show_hit_stage_prize_area / prize_dialog_time     "ad_add_prize_count" PanelPrize
//
// The speed zone also opens in modes 26 and 28; the add-time, scale and speed zones
// open nothing in a do_not_show_ad mode; the add-time zone stops the hole first. The
// speed zone opens the speed offer, whose ad is the point its gate tested.
#pragma once
#include "gameplay/adzones/AdOfferHitArea.h"

namespace adzones {
inline constexpr const char* PANEL_ADD_TIME = "PanelAddTime";
inline constexpr const char* PANEL_LEVELUP_CAPACITY = "PanelLevelupCapacity";
inline constexpr const char* PANEL_LEVELUP_SCALE = "PanelLevelupScale";
inline constexpr const char* PANEL_LEVELUP_SPEED = "PanelLevelupSpeed";
inline constexpr const char* PANEL_PRIZE = "PanelPrize";
} // namespace adzones

class AdAddTimeHitArea : public AdOfferHitArea {
public:
    const OfferZoneRule& rule() const override;
};

class AdCapacityHitArea : public AdOfferHitArea {
public:
    const OfferZoneRule& rule() const override;
};

class AdScaleHitArea : public AdOfferHitArea {
public:
    const OfferZoneRule& rule() const override;
};

class AdSpeedHitArea : public AdOfferHitArea {
public:
    const OfferZoneRule& rule() const override;
};

class AdPrizeHitArea : public AdOfferHitArea {
public:
    const OfferZoneRule& rule() const override;
};
