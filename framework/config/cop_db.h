// The remote-configuration fields: switches and tuning values with built-in defaults,
// read directly (db::cop_db::b_show_result_ui) and overwritten by name when the remote
// configuration arrives.
//
// There is no reflection: COP_DB_FIELDS lists every field once, in declaration order,
// and builds both the static members and the registry of typed setters. Only these
// fields can be written by name. Remote values arrive as JSON; numbers may come as
// text, and int lists as ";"-separated text ("3;0;;x" gives [3, 0, 0, 0]).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/config/db.h"

// X(type, name, default); an int switch holds 0 or 1.
#define COP_DB_FIELDS(X) \
    X(IntArr, ad_interstitial_switchs, IntArr{}) \
    X(IntArr, ad_interstitial_ratios, IntArr(82, 0)) \
    X(IntArr, ad_banner_switchs, IntArr{}) \
    X(IntArr, ad_banner_ratios, IntArr(82, 0)) \
    X(IntArr, ad_banner_go_switchs, IntArr{}) \
    X(IntArr, ad_grid_ratios, IntArr(9, 0)) \
    X(IntArr, ad_embedded_ratios, IntArr{}) \
    X(IntArr, ad_video_ratios, IntArr(23, 0)) \
    X(IntArr, ad_video_cds, IntArr(23, 0)) \
    X(IntArr, ad_video_counts, IntArr(23, 0)) \
    X(Float, ad_inst_cd, 0.5f) \
    X(Int, ad_banner_refresh_cd, 10) \
    X(Int, ad_btn_mode, 0) \
    X(Int, b_inst_or_banner, 0) \
    X(Int, native_insert_mode, 1) \
    X(Int, b_banner_in_guide, 0) \
    X(Int, b_inst_in_guide, 0) \
    X(IntArr, some_function, IntArr(10, 0)) \
    X(Int, b_open_statics_item, 0) \
    X(Int, pop_review_ratio, 0) \
    X(Text, url_notice, Text{}) \
    X(Int, b_open_follow, 0) \
    X(IntArr, gold_rain_ratios, IntArr(2, 0)) \
    X(Int, gold_rain_count, 10) \
    X(Int, gold_rain_cd, 10) \
    X(IntArr, share_mode, IntArr(9, 0)) \
    X(Int, share_close_delta_time, 0) \
    X(Int, isItemGetShareFirst, 0) \
    X(IntArr, game_res_version, (IntArr{0, 1})) \
    X(IntArr, activity_list, (IntArr{8, 7, 1, 2, 3, 4, 6})) \
    X(IntArr, activity_list_version2, (IntArr{8, 7, 1, 2, 3, 4, 6})) \
    X(Int, new_year, 0) \
    X(IntArr, alert_weights_main, IntArr(9, 100)) \
    X(IntArr, alert_cds_main, IntArr(9, 60)) \
    X(IntArr, alert_orders_main, (IntArr{1, 2, 3, 4, 5, 6, 7, 8, 9})) \
    X(IntArr, alert_weights_item, (IntArr{0})) \
    X(IntArr, alert_cds_item, (IntArr{60})) \
    X(IntArr, alert_orders_item, (IntArr{1})) \
    X(IntArr, alert_weights_warp, (IntArr{100})) \
    X(IntArr, alert_cds_warp, (IntArr{60})) \
    X(IntArr, alert_orders_warp, (IntArr{1})) \
    X(IntArr, class_adv_count, IntArr(3, 0)) \
    X(Int, class_unlock_dialog_ratio, 100) \
    X(Int, video_share_mode, 0) \
    X(Int, video_share_delay_time, 0) \
    X(Int, video_ad_close_button, 0) \
    X(Int, video_ad_close_delay, 0) \
    X(Int, check_mode, 0) \
    X(IntArr, video_tag_switchs, IntArr(9, 100)) \
    X(IntArr, video_touch_range_modes, IntArr(8, 0)) \
    X(IntArr, video_close_alerp_switchs, IntArr(6, 0)) \
    X(Int, video_failed_retry_mode, 0) \
    X(IntArr, jump_single_switchs, (IntArr{0})) \
    X(IntArr, jump_banner_switchs, (IntArr{0})) \
    X(IntArr, jump_left_switchs, (IntArr{0})) \
    X(Int, douyin_follow_switch, 0) \
    X(Int, ad_flag_style, 0) \
    X(Int, b_defaultUnlock, 0) \
    X(Text, s_kefu_text, Text{}) \
    X(Int, ad_h5, 0) \
    X(Bool, isThirdExit, false) \
    X(Bool, isAbout, false) \
    X(Bool, isShareEnabled, false) \
    X(Bool, isPayEnabled, true) \
    X(Bool, isQKMoreGame, false) \
    X(Bool, isUseSdkRank, false) \
    X(Bool, isWebView, false) \
    X(Bool, isShowUrlAdIcon, false) \
    X(Bool, isSupportRecordShare, false) \
    X(Bool, isSupportInstallShortcut, false) \
    X(Bool, isSupportFindMinigames, false) \
    X(Bool, isSupportRecommendationBtn, false) \
    X(Bool, is4399Watermark, false) \
    X(Bool, isJumpLeisureEnabled, false) \
    X(Bool, isSupportFollowOfficialAccount, false) \
    X(Bool, isSupportFavoriteGuide, false) \
    X(Bool, isShowAgeLevelInfo, false) \
    X(Text, ageLevelInfo, Text{}) \
    X(Bool, isSupportVibrate, false) \
    X(Bool, isSupportHeadlineImRank, false) \
    X(Bool, isSupportLaunchReward, false) \
    X(Int, b_advanced_setting, 0) \
    X(Int, b_auto_alert_advanced_setting, 0) \
    X(Int, b_hub_advanced_setting, 0) \
    X(Int, energyInfiniteAdCount, 3) \
    X(Int, per_stage_cost_energy, 1) \
    X(Int, auto_show_skin_ratio, 100) \
    X(Int, auto_show_infinite_energy_ratio, 100) \
    X(IntArr, egg_dialog, (IntArr{0, 10, 3, 10, 20})) \
    X(Int, b_show_result_ui, 1) \
    X(Int, b_show_upgrade_success_ui, 0) \
    X(Int, cd_show_upgrade_success_ui, 10) \
    X(Int, b_show_output_extral_money_ui, 0) \
    X(Int, cd_show_output_extral_money_ui, 10) \
    X(Int, b_toutiao_ad_close_style, 0) \
    X(Int, b_show_hit_stage_levelup_area, 1) \
    X(Int, cd_show_hit_stage_levelup_area, 120) \
    X(Int, b_shine_effect_button_ad, 0) \
    X(Int, b_click_setting_show_debug, 0) \
    X(Int, b_bad_phone_style, 0) \
    X(Int, word_continue_close_ui_game_start_sec, 60) \
    X(Int, cd_word_continue_close_ui, 60) \
    X(Int, b_word_continue_close_ui, 0) \
    X(Int, b_stage_recommand_free_skin, 0) \
    X(Int, b_result_show_video_share, 0) \
    X(Int, b_use_diamond, 0) \
    X(IntArr, chest_dialog, (IntArr{10, 200, 300, 100, 200, 300, 100})) \
    X(Int, b_cop_increase_delta, 0) \
    X(IntArr, mode_btn_show_type, IntArr(15, 3)) \
    X(IntArr, mode_btn_order, (IntArr{0, 15, 14, 13, 12, 11, 9, 10, 8, 7, 5, 3, 6, 4, 1, 2})) \
    X(Int, b_show_more_mode_btn, 0) \
    X(IntArr, mode_top_btn_show_type, (IntArr{3, 3})) \
    X(Int, b_gray_native_banner_go_btn, 0) \
    X(Int, b_native_banner_go_btn_vertical_mode, 0) \
    X(Int, b_show_hit_stage_add_time_area, 1) \
    X(Int, cd_show_hit_stage_add_time_area, 120) \
    X(IntArr, hud_mode_btn_show, (IntArr{31, 30, 29, 28, 27, 25, 24, 23, 14, 22, 21, 20, 19, 18, 17, 16, 15, 13, 12, 11, 9, 10, 8, 7, 5, 3, 6, 4, 1, 2})) \
    X(IntArr, hud_top_mode_btn_show, (IntArr{26, 0})) \
    X(IntArr, more_mode_btn_show, (IntArr{15, 14, 13, 12, 11, 9, 10, 8, 7, 5, 3, 6, 4, 1, 2})) \
    X(IntArr, more_mode_top_btn_show, (IntArr{14, 13})) \
    X(Int, b_btm_continue_btn_pos, 1) \
    X(Int, b_show_hit_stage_prize_area, 0) \
    X(IntArr, prize_dialog_time, (IntArr{30, 20})) \
    X(Int, b_exchange_free_skin_dialog_btn, 0) \
    X(Int, b_result_suc_to_bottom, 0) \
    X(IntArr, result_suc_btn_up_switchs, (IntArr{30, 60, 100, 1})) \
    X(Int, b_qq_privacy_btn_text, 0) \
    X(Int, b_unlock_all_mode, 0) \
    X(Int, mode18_game_time, 70) \
    X(Int, mode18_add_time_count, 1) \
    X(Int, custom_mode_recover_time, 0) \
    X(Int, default_mode_item_id1, 514) \
    X(Int, default_mode_item_id2, 0) \
    X(IntArr, do_not_show_ad, (IntArr{14})) \
    X(Int, the_fishbossgame_time, 30) \
    X(Int, b_once_ad_count, 0) \
    X(Int, b_invaite_reward, 0)

class db::cop_db {
public:
    using Int = int32_t;
    using Float = float;
    using Bool = bool;
    using Text = std::string;
    using IntArr = std::vector<int32_t>;

#define COP_DB_DECLARE(T, name, def) static inline T name = def;
    COP_DB_FIELDS(COP_DB_DECLARE)
#undef COP_DB_DECLARE

    // One registry entry: the field's name and a typed pointer to it.
    using Target = std::variant<Int*, Float*, Bool*, Text*, IntArr*>;
    struct FieldInfo {
        std::string_view name;
        Target target;
        const char* typeName() const;
    };

    // All fields in declaration order.
    static const std::vector<FieldInfo>& fields();
    // The field of that exact (case-sensitive) name, or null.
    static const FieldInfo* find(std::string_view name);
    // The int list field of that name, or null when there is none (or it is no list).
    static const IntArr* intList(std::string_view name);

    // A remote value reduced to what the conversions look at.
    struct RemoteValue {
        enum class Kind { Null, Bool, Number, String, Other } kind = Kind::Null;
        bool boolean = false;
        std::string text; // a string's content, or a number's decimal text
    };
    template <class J>
    static RemoteValue remoteValue(const J& v);

    enum class SetResult { Applied, Refused, Unknown };
    // Converts `value` by the field's type and assigns it. A refused value (a JSON
    // null, a non-string for text, a non-boolean for a bool, an object or array for a
    // number) logs the warning "解析cop字段[<name>]失败" and leaves the field unchanged.
    static SetResult set(std::string_view name, const RemoteValue& value);
    template <class J>
    static SetResult setFromRemote(std::string_view name, const J& value) {
        return set(name, remoteValue(value));
    }
    // Applies every member of `obj` that names a field, in field declaration order;
    // other members are ignored. Not an object: nothing happens.
    template <class J>
    static void applyRemote(const J& obj) {
        if (!obj.is_object()) return;
        for (const auto& f : fields()) {
            auto it = obj.find(std::string(f.name));
            if (it != obj.end()) set(f, remoteValue(*it));
        }
    }

    // Back to the built-in defaults (tests; a run never goes back).
    static void resetDefaults();

private:
    static SetResult set(const FieldInfo& field, const RemoteValue& value);
};

template <class J>
db::cop_db::RemoteValue db::cop_db::remoteValue(const J& v) {
    RemoteValue r;
    if (v.is_null()) {
        r.kind = RemoteValue::Kind::Null;
    } else if (v.is_boolean()) {
        r.kind = RemoteValue::Kind::Bool;
        r.boolean = v.template get<bool>();
    } else if (v.is_string()) {
        r.kind = RemoteValue::Kind::String;
        r.text = v.template get<std::string>();
    } else if (v.is_number_integer() || v.is_number_unsigned()) {
        r.kind = RemoteValue::Kind::Number;
        r.text = v.is_number_unsigned() ? std::to_string(v.template get<uint64_t>())
                                        : std::to_string(v.template get<int64_t>());
    } else if (v.is_number_float()) {
        r.kind = RemoteValue::Kind::Number;
        r.text = v.dump();
    } else {
        r.kind = RemoteValue::Kind::Other;
    }
    return r;
}
