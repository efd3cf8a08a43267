// The configuration facade: every table of the configuration document by key, the ad
// point names, and (in cop_db.h) the remote-configuration fields.
//
//   if (auto row = db::sound_db("12")) play(row->fileName);
//   for (auto& [key, row] : db::skin_template_db_map()) ...
//
// Before the document has loaded (and for a table the document lacks) every table is
// empty, so lookups give null. The tables do not change after the load.
#pragma once
#include <memory>
#include <string>

#include "framework/config/DbTables.h"

class db {
public:
    // All tables of one loaded document; one field per table, named like the table.
    struct AllDbType {
#define DB_ALL_FIELD(t) db_d::t##_map t;
        DB_MAP_TABLES(DB_ALL_FIELD)
#undef DB_ALL_FIELD
        db_d::item_add_sub_statis_db_arr item_add_sub_statis_db;
        db_d::view_method_call_point_event_db_map view_method_call_point_event_db;
    };

    // Null until the document has loaded.
    static inline std::shared_ptr<const AllDbType> _allDbs;

    // db::<table>(key): the row or null; db::<table>_map(): the whole table.
#define DB_LOOKUP(t)                                          \
    static db_d::RowRef<db_d::t> t(const std::string& key);   \
    static const db_d::t##_map& t##_map();
    DB_MAP_TABLES(DB_LOOKUP)
#undef DB_LOOKUP

    // The row at `index`, or null when the index is negative or past the end.
    static db_d::RowRef<db_d::item_add_sub_statis_db> item_add_sub_statis_db(int64_t index);
    static const db_d::item_add_sub_statis_db_arr& item_add_sub_statis_db_arr();

    // The row at `index` of the panel's list; null for an unknown panel or index.
    static db_d::RowRef<db_d::view_method_call_point_event_db> view_method_call_point_event_db(
        const std::string& panelName, int64_t index);
    static const db_d::view_method_call_point_event_db_map& view_method_call_point_event_db_map();

    // Drops the loaded tables (tests); cop_db keeps its values.
    static void reset() { _allDbs.reset(); }

    // The ad point names (keys of adv_db). Each value is the constant's own name,
    // except add_time_speed_attract_, whose key carries a trailing blank.
#define DB_ADV_NAMES(X) \
    X(add_capacity, "add_capacity") \
    X(add_hole_scale, "add_hole_scale") \
    X(up_sold_money, "up_sold_money") \
    X(levelup_hole_capacity, "levelup_hole_capacity") \
    X(levelup_hole_scale, "levelup_hole_scale") \
    X(levelup_hole_speed, "levelup_hole_speed") \
    X(add_hole_capacity_start, "add_hole_capacity_start") \
    X(extral_get_money, "extral_get_money") \
    X(unlock_skin, "unlock_skin") \
    X(unlock_game_mode0, "unlock_game_mode0") \
    X(unlock_game_mode1, "unlock_game_mode1") \
    X(unlock_game_mode2, "unlock_game_mode2") \
    X(unlock_game_mode3, "unlock_game_mode3") \
    X(unlock_game_mode4, "unlock_game_mode4") \
    X(unlock_game_mode5, "unlock_game_mode5") \
    X(unlock_game_mode6, "unlock_game_mode6") \
    X(unlock_game_mode7, "unlock_game_mode7") \
    X(unlock_game_mode8, "unlock_game_mode8") \
    X(unlock_game_mode9, "unlock_game_mode9") \
    X(unlock_game_mode10, "unlock_game_mode10") \
    X(unlock_game_mode11, "unlock_game_mode11") \
    X(unlock_game_mode12, "unlock_game_mode12") \
    X(unlock_game_mode13, "unlock_game_mode13") \
    X(unlock_game_mode14, "unlock_game_mode14") \
    X(unlock_game_mode15, "unlock_game_mode15") \
    X(unlock_game_mode16, "unlock_game_mode16") \
    X(unlock_game_mode17, "unlock_game_mode17") \
    X(unlock_game_mode18, "unlock_game_mode18") \
    X(unlock_game_mode19, "unlock_game_mode19") \
    X(unlock_game_mode20, "unlock_game_mode20") \
    X(unlock_game_mode21, "unlock_game_mode21") \
    X(unlock_game_mode22, "unlock_game_mode22") \
    X(unlock_game_mode23, "unlock_game_mode23") \
    X(unlock_game_mode24, "unlock_game_mode24") \
    X(unlock_game_mode25, "unlock_game_mode25") \
    X(unlock_game_mode26, "unlock_game_mode26") \
    X(unlock_game_mode27, "unlock_game_mode27") \
    X(unlock_game_mode28, "unlock_game_mode28") \
    X(unlock_game_mode29, "unlock_game_mode29") \
    X(unlock_game_mode30, "unlock_game_mode30") \
    X(unlock_game_mode31, "unlock_game_mode31") \
    X(infinite_capacity, "infinite_capacity") \
    X(chest_get_item, "chest_get_item") \
    X(result_double_diamond, "result_double_diamond") \
    X(get_eat_clue, "get_eat_clue") \
    X(mode13_super_revive, "mode13_super_revive") \
    X(add_time, "add_time") \
    X(mode14_ad_attack, "mode14_ad_attack") \
    X(ad_add_prize_count, "ad_add_prize_count") \
    X(mode18_super_revive, "mode18_super_revive") \
    X(mode18_xi_fu, "mode18_xi_fu") \
    X(mode18_ad_speed, "mode18_ad_speed") \
    X(mode19_attr_double, "mode19_attr_double") \
    X(mode19_game_revive, "mode19_game_revive") \
    X(add_time_speed_attract_, "add_time_speed_attract ") \
    X(levelup_hole_time, "levelup_hole_time") \
    X(levelup_hole_Power, "levelup_hole_Power") \
    X(levelup_hole_Three, "levelup_hole_Three") \
    X(levelup_double, "levelup_double") \
    X(have_attract, "have_attract") \
    X(call_ad_soldier, "call_ad_soldier") \
    X(ad_sign, "ad_sign") \
    X(ad_advance_sign, "ad_advance_sign") \
    X(ad_start_stronger, "ad_start_stronger") \
    X(ad_add_scale_lv5_speed_lv10, "ad_add_scale_lv5_speed_lv10") \
    X(ad_hub_open_prize_box, "ad_hub_open_prize_box") \
    X(ad_result_super_double, "ad_result_super_double") \
    X(ad_vip_gift, "ad_vip_gift") \
    X(ad_add_speed, "ad_add_speed") \
    X(shoot_coin_add_unit, "shoot_coin_add_unit") \
    X(shoot_coin_merge_unit, "shoot_coin_merge_unit") \
    X(shoot_coin_add_scale, "shoot_coin_add_scale") \
    X(shoot_coin_add_speed, "shoot_coin_add_speed") \
    X(shoot_coin_auto_press_speed, "shoot_coin_auto_press_speed") \
    X(panel_chest_grid_ad, "panel_chest_grid_ad") \
    X(panel_result_suc_grid_ad, "panel_result_suc_grid_ad") \
    X(panel_level_up_scale_grid_ad, "panel_level_up_scale_grid_ad") \
    X(panel_output_money_grid_ad, "panel_output_money_grid_ad") \
    X(panel_shop_grid_ad, "panel_shop_grid_ad") \
    X(panel_free_skin_grid_ad, "panel_free_skin_grid_ad") \
    X(panel_game_continue_grid_ad, "panel_game_continue_grid_ad") \
    X(panel_game_grid_ad, "panel_game_grid_ad")
    struct ADV_DB_ADVNAME {
#define DB_ADV_NAME(n, v) static constexpr const char* n = v;
        DB_ADV_NAMES(DB_ADV_NAME)
#undef DB_ADV_NAME
        // Every name, in the order above.
#define DB_ADV_NAME(n, v) v,
        static constexpr const char* all[] = {DB_ADV_NAMES(DB_ADV_NAME)};
#undef DB_ADV_NAME
    };

    class cop_db;
};

#include "framework/config/cop_db.h"
