// The 44 configuration tables: one row type per table in namespace db_d, named like
// the table, and its container (<table>_map, or _arr for the one list table).
//
// Each DB_ROW_<table> list gives the row's fields in order with their types; it is the
// single place to change a table's shape. Member names are the JSON member names of
// the configuration document.
#pragma once
#include "framework/config/DbBase.h"

// Turns field lists into row records and container types at compile time. A list takes a macro F
// and expands it once per field: DB_D_DECLARE_ROW uses this first to declare zero-initialised
// members, then to build the table pairing each JSON name with a typed reader. The row name is
// pasted onto DB_ROW_, so the list and its table must share one name. DB_MAP_TABLES drives the
// declarations of the text-keyed tables, while the list table and the map of lists are declared by
// hand at the end. A new keyed table therefore needs both a field list and an entry in
// DB_MAP_TABLES.
#define DB_ROW_adv_banner_int_db(F) \
    F(Text, advName) F(Int, rewardItemId) F(Int, rewardAmount) F(Text, advId) F(Text, advType) \
    F(Int, defaultRate) F(Text, copKey) F(Int, copIndex) F(Text, copCdKey) F(Int, copCdIndex) \
    F(Text, copCountKey) F(Int, copCountIndex) F(Bool, pauseSound) F(Text, tag) F(Text, desc)

// The fields of adv_banner_int_db plus bGridAd. Banner rows are added to this table after
// decoding, so a field given to only one of the two lists has no counterpart to be copied from or
// to.
#define DB_ROW_adv_db(F) \
    F(Text, advName) F(Int, rewardItemId) F(Int, rewardAmount) F(Text, advId) F(Text, advType) \
    F(Bool, bGridAd) F(Int, defaultRate) F(Text, copKey) F(Int, copIndex) F(Text, copCdKey) \
    F(Int, copCdIndex) F(Text, copCountKey) F(Int, copCountIndex) F(Bool, pauseSound) \
    F(Text, tag) F(Text, desc)

// The key a row is stored under lives in the map entry, not in the record. `index` is ordinary
// data here and plays no part in a lookup.
#define DB_ROW_ad_banner_int_ui_db(F) \
    F(Text, viewName) F(Int, index) F(Text, desc) F(Text, bannerEventId) F(Bool, bBannerOpened) \
    F(Text, intEventId) F(Bool, bInterOpened)

#define DB_ROW_auto_increase_db(F) \
    F(Text, itemId) F(Text, maxCheckItemId) F(Int, maxAmount) F(Int, increaseCount) \
    F(Int, increaseDelta) F(Int, increaseDeltaCop) F(Bool, dayUpdate) F(Bool, bAdPause) \
    F(Bool, bModeItem)

// Ids come in two types: rewardItemId1 is text, while rewardItemId2Arr and skinIdArr hold ints. An
// element such as 12 has to become "12" before it can serve as a key in a text-keyed table.
#define DB_ROW_chest_db(F) \
    F(Text, id) F(Int, pointEventId) F(Int, sortOrder) F(Text, name) F(Text, prefab) \
    F(Text, icon) F(Text, rewardItemId1) F(Int, rewardItemAmount1) F(IntArr, rewardItemId2Arr) \
    F(Int, rewardItemAmount2) F(IntArr, skinIdArr)

// The five Id/Num pairs are separate members, not an array. A pair absent from the JSON stays 0
// and 0, which cannot be told apart from a pair written as zeros.
#define DB_ROW_donut_camera_condition_db(F) \
    F(Text, id) F(Text, prefabName) F(Text, cameraNodeName) F(Int, eatedFlagUniqueId1) \
    F(Int, eatedFlagUniqueNum1) F(Int, eatedFlagUniqueId2) F(Int, eatedFlagUniqueNum2) \
    F(Int, eatedFlagUniqueId3) F(Int, eatedFlagUniqueNum3) F(Int, eatedFlagUniqueId4) \
    F(Int, eatedFlagUniqueNum4) F(Int, eatedFlagUniqueId5) F(Int, eatedFlagUniqueNum5)

// A missing scale reads as 0, not 1, because the default of a Float field is its zero value.
#define DB_ROW_donut_hole_scale_db(F) \
    F(Text, id) F(Int, pointId) F(Float, scale) F(Float, cameraX) F(Float, cameraY) \
    F(Float, cameraZ) F(Float, pointLightRange) F(Float, physicsGravity) F(Float, tornadoRot)

// Carries the same five Id/Num pairs as donut_camera_condition_db, without cameraNodeName; the two
// row types are unrelated to the compiler.
#define DB_ROW_donut_qte_condition_db(F) \
    F(Text, id) F(Text, prefabName) F(Int, eatedFlagUniqueId1) F(Int, eatedFlagUniqueNum1) \
    F(Int, eatedFlagUniqueId2) F(Int, eatedFlagUniqueNum2) F(Int, eatedFlagUniqueId3) \
    F(Int, eatedFlagUniqueNum3) F(Int, eatedFlagUniqueId4) F(Int, eatedFlagUniqueNum4) \
    F(Int, eatedFlagUniqueId5) F(Int, eatedFlagUniqueNum5)

#define DB_ROW_donut_stage_tip_db(F) \
    F(Text, id) F(Text, prefabName) F(Int, index) F(Text, tipFree) F(Text, tipAd)

#define DB_ROW_eat_type_db(F) \
    F(Text, id) F(Int, price)

#define DB_ROW_enemy_name_db(F) \
    F(Text, id) F(Text, name)

// The TextArr fields need a JSON array even for one entry: "a" is refused and the field stays
// empty, while ["a"] is read. The tip offsets are Int, so 3.0 is accepted and 3.5 is not.
#define DB_ROW_guide_db(F) \
    F(Text, id) F(Text, nextId) F(Bool, bLastGuide) F(Int, statisPoint) F(Bool, bSave) \
    F(Bool, bForceGuide) F(Text, bindNodeName) F(TextArr, dragNodeName) F(TextArr, preEventId) \
    F(TextArr, finishEventId) F(Int, nodeExtArena) F(Text, tipContent) F(Int, tipStyle) \
    F(Int, tipDelayTime) F(Int, tipWidgetX) F(Int, tipWidgetY) F(Int, maskType) F(Text, soundId) \
    F(Text, startGuideEvent) F(Text, completeGuideEvent) F(Int, maskSoundId) F(Bool, bScene)

#define DB_ROW_hole_capacity_db(F) \
    F(Text, id) F(Int, pointId) F(Int, capacity)

// The member spelling is also the JSON key, holePowerStarPointId included. Renaming a member here
// alone would leave the document's value unmatched and the field at 0.
#define DB_ROW_hole_level_up_point_config_db(F) \
    F(Text, id) F(Int, holeSpeedStartPointId) F(Int, holeScaleStartPointId) \
    F(Int, holeCapacityStartPointId) F(Int, holeTimeStartPointId) F(Int, holePowerStarPointId)

// Names are matched by exact text, so the capital in Power counts: a JSON member "power" finds no
// field.
#define DB_ROW_hole_power_db(F) \
    F(Text, id) F(Int, pointId) F(Float, Power) F(Int, upgradeCostAmount)

// The mode18, mode19 and fishBoss columns are independent fields. Reading does not fall back from
// one to another: a row with upgradeNeedExp 50 and no mode19UpgradeNeedExp gives 50 and 0.
#define DB_ROW_hole_scale_db(F) \
    F(Text, id) F(Int, pointId) F(Float, scale) F(Float, cameraX) F(Float, cameraY) \
    F(Float, cameraZ) F(Float, pointLightRange) F(Float, physicsGravity) \
    F(Int, upgradeCostAmount) F(Float, tornadoRot) F(Int, donutLevelPoint) \
    F(Int, duiZhanLevelPoint) F(Int, upgradeNeedExp) F(Int, mode18SpeedLevel) \
    F(Int, mode19UpgradeNeedExp) F(Int, mode19SpeedLevel) F(Int, fishBossUpgradeNeedExp) \
    F(Int, fishBossAppendSpeedLv)

// speed is an Int here but a Float in the small_man tables, so a value of 2.5 is refused in this
// table.
#define DB_ROW_hole_scale_speed_db(F) \
    F(Text, id) F(Int, pointId) F(Float, scale) F(Float, cameraX) F(Float, cameraY) \
    F(Float, cameraZ) F(Float, pointLightRange) F(Float, physicsGravity) F(Int, speed)

#define DB_ROW_hole_speed_db(F) \
    F(Text, id) F(Int, pointId) F(Int, speed)

#define DB_ROW_hole_time_db(F) \
    F(Text, id) F(Int, pointId) F(Int, timer) F(Int, upgradeCostAmount)

#define DB_ROW_invite_reward_db(F) \
    F(Text, id) F(Text, name) F(Int, inviteCount) F(Text, rewardItemId) F(Int, rewardCount)

// Rows of this table sit in an ArrBase, whose get uses the position in the list. The `index` field
// is not consulted, so the order in which rows are added decides what a lookup returns.
#define DB_ROW_item_add_sub_statis_db(F) \
    F(Int, index) F(Text, desc) F(Bool, bAddItem)

#define DB_ROW_item_db(F) \
    F(Text, id) F(Int, initCount) F(Text, name) F(Text, desc) F(Text, icon) F(Int, type) \
    F(Int, quality) F(Int, shopGid) F(Text, switchId) F(Bool, autoSell) F(Text, sellItemId) \
    F(Int, sellPrice)

// The two OffsetY fields are Int in spite of their leading b, so a JSON true is refused for them.
// The Bool fields beside them take only true or false, never 1 or 0.
#define DB_ROW_jump_point_event_db(F) \
    F(Text, viewName) F(Int, index) F(Text, desc) F(Bool, bJumpSingle) F(Bool, bJumpBanner) \
    F(Int, bJumpBannerOffsetY) F(Bool, bJumpLeft) F(Int, bJumpLeftOffsetY)

#define DB_ROW_pay_db(F) \
    F(Text, id) F(Text, icon) F(Text, view) F(Text, prefab) F(Text, name) F(Text, title) \
    F(Text, payCode) F(Int, order) F(Int, gid) F(Int, dialogStyle) F(Text, desc1) F(Text, desc2) \
    F(Int, firstCostItemId) F(Int, firstCostCount) F(Int, costItemId) F(Int, costCount) \
    F(Text, switchId) F(Int, getItemId) F(Int, getCount) F(Text, dropId) F(Int, statistics)

#define DB_ROW_shoot_gap_db(F) \
    F(Text, id) F(Int, pointId) F(Float, shootGap) F(Int, upgradeCostAmount)

#define DB_ROW_shoot_scale_db(F) \
    F(Text, id) F(Int, pointId) F(Float, scale) F(Float, cameraX) F(Float, cameraY) \
    F(Float, cameraZ) F(Float, shootDistance) F(Int, upgradeCostAmount)

#define DB_ROW_shoot_solider_db(F) \
    F(Text, id) F(Int, damge)

#define DB_ROW_shoot_unit_db(F) \
    F(Text, id) F(Int, pointId) F(Float, shooDamge) F(Int, upgradeCostAmount)

// rewardItemId is Text here and in invite_reward_db but Int in the two adv tables. The readers do
// not convert between the two: "7" fits here, 7 fits there.
#define DB_ROW_sign_db(F) \
    F(Text, id) F(Text, name) F(Text, rewardItemId) F(Int, count) F(Text, rewardItemId2) \
    F(Int, count2) F(Int, pointId) F(Bool, bCanAdvanceSign) F(Bool, bSkin)

// The readers check types, not meaning: r, g and b may hold any int, and a row without an opening
// date reads as year 0, month 0, day 0. Code using these fields must allow for such values.
#define DB_ROW_skin_template_db(F) \
    F(Text, id) F(Int, pointEventId) F(Int, sortOrder) F(Text, name) F(Text, prefab) \
    F(Text, icon) F(Int, r) F(Int, g) F(Int, b) F(Bool, bDisableRotate) F(Bool, bTornado) \
    F(Bool, bHideUiBgLight) F(Bool, bCleaner) F(Int, openYear) F(Int, openMonth) F(Int, openDay) \
    F(Int, addAttrType) F(Text, addAttrName) F(Float, addAttrValue) F(Int, getWay) \
    F(Int, getWayNeedAmount) F(Int, fragmentItemId) F(Bool, bEnemy) F(Int, type) \
    F(Bool, bDefaultOwn) F(Bool, bAd) F(Int, needAdCount) F(Bool, bPlayedGot) \
    F(Int, playedCount) F(Bool, bSignGot) F(Bool, bEasterEggGot) F(Bool, bPrizeGot) \
    F(Int, addType) F(Int, addCount)

#define DB_ROW_small_man_db(F) \
    F(Text, id) F(Float, speed) F(Int, exp) F(Int, score) F(Int, weight)

// Lists the same fields as small_man_db but yields a distinct type, so a row of one cannot be
// passed where the other is expected.
#define DB_ROW_small_man_info_db(F) \
    F(Text, id) F(Float, speed) F(Int, exp) F(Int, score) F(Int, weight)

#define DB_ROW_small_man_speed_db(F) \
    F(Text, id) F(Float, speed)

#define DB_ROW_sound_db(F) \
    F(Text, id) F(Text, name) F(Int, type) F(Text, fileName) F(Bool, bStopAllEffect) \
    F(Int, length)

#define DB_ROW_stage_db(F) \
    F(Text, id) F(Int, pointId) F(Text, prefab)

// The three ambient colours are arrays of any length, empty when absent, so check the size before
// indexing. param1, param2 and param3 are Text, Float and Int in that order and are not
// interchangeable.
#define DB_ROW_stage_view_db(F) \
    F(Text, id) F(Text, currModeStageRealId) F(Int, mode) F(Bool, bTornado) F(Bool, bCity) \
    F(Text, prefabName) F(Int, showNextWordEatedPercent) F(Int, showNextStageEatedPercent) \
    F(Int, openYear) F(Int, openMonth) F(Int, openDay) F(Float, lightIntensity) \
    F(FloatArr, ambientSkyColor) F(FloatArr, ambientEquatorColor) \
    F(FloatArr, ambientGroundColor) F(Text, param1) F(Float, param2) F(Int, param3)

#define DB_ROW_stage_view_id_rule_config_db(F) \
    F(Text, id) F(Int, pointId)

// The container suffix is appended to the whole row name, so this table's map is sub_cop_map, with
// no _db in it.
#define DB_ROW_sub_cop(F) \
    F(Text, subCopKey) F(Text, copKey) F(Int, idx)

#define DB_ROW_switch_db(F) \
    F(Text, id) F(Int, type) F(Text, configs) F(Int, delta) F(Int, duration) F(Int, count)

#define DB_ROW_ufo_small_man_db(F) \
    F(Text, id) F(Float, speed) F(Int, exp) F(Int, score) F(Int, weight) F(Int, highLevelWeight)

#define DB_ROW_ui_statis_button_db(F) \
    F(Text, viewName) F(Int, index) F(Text, desc)

#define DB_ROW_ui_statis_duration_db(F) \
    F(Text, viewName) F(Int, index) F(Text, desc)

// These rows are stored in lists, one list per key of the outer map, so this table stays out of
// DB_MAP_TABLES. panelName is repeated in the row as plain data.
#define DB_ROW_view_method_call_point_event_db(F) \
    F(Text, panelName) F(Int, index) F(Text, methodName) F(Int, pointEventId) F(Text, desc)

#define DB_ROW_vip_gift_db(F) \
    F(Text, id) F(Text, name) F(Text, itemId) F(Int, needAdCount) F(Int, rewardType) \
    F(Int, rewardCount) F(Bool, bBig) F(Text, desc) F(Text, icon)

// Every table kept as a text-keyed map of rows.
#define DB_MAP_TABLES(X) \
    X(adv_banner_int_db) \
    X(adv_db) \
    X(ad_banner_int_ui_db) \
    X(auto_increase_db) \
    X(chest_db) \
    X(donut_camera_condition_db) \
    X(donut_hole_scale_db) \
    X(donut_qte_condition_db) \
    X(donut_stage_tip_db) \
    X(eat_type_db) \
    X(enemy_name_db) \
    X(guide_db) \
    X(hole_capacity_db) \
    X(hole_level_up_point_config_db) \
    X(hole_power_db) \
    X(hole_scale_db) \
    X(hole_scale_speed_db) \
    X(hole_speed_db) \
    X(hole_time_db) \
    X(invite_reward_db) \
    X(item_db) \
    X(jump_point_event_db) \
    X(pay_db) \
    X(shoot_gap_db) \
    X(shoot_scale_db) \
    X(shoot_solider_db) \
    X(shoot_unit_db) \
    X(sign_db) \
    X(skin_template_db) \
    X(small_man_db) \
    X(small_man_info_db) \
    X(small_man_speed_db) \
    X(sound_db) \
    X(stage_db) \
    X(stage_view_db) \
    X(stage_view_id_rule_config_db) \
    X(sub_cop) \
    X(switch_db) \
    X(ufo_small_man_db) \
    X(ui_statis_button_db) \
    X(ui_statis_duration_db) \
    X(vip_gift_db)

namespace db_d {

// The container is a class of its own rather than an alias of MapBase, so other headers can
// forward-declare it by name.
#define DB_D_DECLARE_MAP(row) \
    DB_D_DECLARE_ROW(row)     \
    class row##_map : public MapBase<std::string, row> {};
DB_MAP_TABLES(DB_D_DECLARE_MAP)
#undef DB_D_DECLARE_MAP

// The list table: one row per item-change reason, indexed by position.
DB_D_DECLARE_ROW(item_add_sub_statis_db)
class item_add_sub_statis_db_arr : public ArrBase<item_add_sub_statis_db> {};

// The map of lists: per panel name, a list of method-call points.
DB_D_DECLARE_ROW(view_method_call_point_event_db)
class view_method_call_point_event_db_panelName_arr : public ArrBase<view_method_call_point_event_db> {};
// A lookup takes two steps, get(panel) and then get(index) on the list it returns. The first
// result is null for an unknown panel and must be tested before the second call.
class view_method_call_point_event_db_map
    : public MapBase<std::string, view_method_call_point_event_db_panelName_arr> {};

} // namespace db_d
