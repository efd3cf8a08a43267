// The remote-configuration fields: built-in defaults, and overwriting by name with the
// conversions of each field type.
#include <gtest/gtest.h>

#include "framework/config/cop_db.h"
#include "platform/kestle/Log.h"

using nlohmann::json;
using Result = db::cop_db::SetResult;

namespace {

// The fields are static members shared by the whole test program, so they are put back to their
// defaults before each test, and again afterwards so that no later test reads a value left here.
class CopDb : public ::testing::Test {
protected:
    void SetUp() override { db::cop_db::resetDefaults(); }
    void TearDown() override { db::cop_db::resetDefaults(); }
};

// These values are the baseline for the tests below: a refused value is recognised by the field
// still holding its default, such as 10 for gold_rain_count or 70 for mode18_game_time.
TEST_F(CopDb, DefaultsBeforeAnyRemoteValue) {
    EXPECT_EQ(db::cop_db::b_show_result_ui, 1);
    EXPECT_EQ(db::cop_db::mode18_game_time, 70);
    EXPECT_EQ(db::cop_db::default_mode_item_id1, 514);
    EXPECT_FLOAT_EQ(db::cop_db::ad_inst_cd, 0.5f);
    EXPECT_TRUE(db::cop_db::isPayEnabled);
    EXPECT_FALSE(db::cop_db::isShareEnabled);
    // The round brackets matter: vector<int>(82, 0) is 82 zeros, while braces would give the two
    // numbers 82 and 0.
    EXPECT_EQ(db::cop_db::ad_interstitial_ratios, std::vector<int>(82, 0));
    EXPECT_EQ(db::cop_db::alert_weights_main, std::vector<int>(9, 100));
    // The outer brackets keep the macro from taking the commas inside the braces as separators
    // between its own arguments.
    EXPECT_EQ(db::cop_db::chest_dialog, (std::vector<int>{10, 200, 300, 100, 200, 300, 100}));
    EXPECT_TRUE(db::cop_db::ad_banner_switchs.empty());
    EXPECT_EQ(db::cop_db::hud_mode_btn_show.size(), 30u);
    EXPECT_EQ(db::cop_db::url_notice, "");
}

// One remote value and its expected outcome. The check reads the static field itself, so it must
// run after the call and before the next reset.
struct SetCase {
    const char* field;
    json value;
    Result result;
    std::function<bool()> check; // state after the call
};

TEST_F(CopDb, SetByNameConvertsEachType) {
    using C = db::cop_db;
    // A text is trimmed before it is read as a number, so " -7 " gives -7, but one with a
    // fraction, junk or too many digits for 32 bits still counts as applied and gives 0. Only a
    // value of the wrong JSON kind is refused, and then the field is left alone.
    const std::vector<SetCase> cases = {
        // int: a number or a text; a text that does not parse gives 0
        {"gold_rain_count", 25, Result::Applied, [] { return C::gold_rain_count == 25; }},
        {"gold_rain_count", " -7 ", Result::Applied, [] { return C::gold_rain_count == -7; }},
        {"gold_rain_count", "abc", Result::Applied, [] { return C::gold_rain_count == 0; }},
        {"gold_rain_count", 2.5, Result::Applied, [] { return C::gold_rain_count == 0; }},
        {"gold_rain_count", "99999999999", Result::Applied, [] { return C::gold_rain_count == 0; }},
        {"gold_rain_count", nullptr, Result::Refused, [] { return C::gold_rain_count == 10; }},
        {"gold_rain_count", true, Result::Refused, [] { return C::gold_rain_count == 10; }},
        {"gold_rain_count", json::array({1}), Result::Refused, [] { return C::gold_rain_count == 10; }},
        // float
        {"ad_inst_cd", "1.75", Result::Applied, [] { return C::ad_inst_cd == 1.75f; }},
        {"ad_inst_cd", 3, Result::Applied, [] { return C::ad_inst_cd == 3.0f; }},
        {"ad_inst_cd", "x", Result::Applied, [] { return C::ad_inst_cd == 0.0f; }},
        {"ad_inst_cd", nullptr, Result::Refused, [] { return C::ad_inst_cd == 0.5f; }},
        // int list: ";"-separated text, empty parts and junk give 0
        {"chest_dialog", "3;0;;x", Result::Applied, [] { return C::chest_dialog == std::vector<int>{3, 0, 0, 0}; }},
        {"chest_dialog", "", Result::Applied, [] { return C::chest_dialog.empty(); }},
        {"chest_dialog", 5, Result::Applied, [] { return C::chest_dialog == std::vector<int>{5}; }},
        {"chest_dialog", json::array({1, 2}), Result::Refused, [] { return C::chest_dialog.size() == 7; }},
        // text: only a JSON string
        {"url_notice", "https://n", Result::Applied, [] { return C::url_notice == "https://n"; }},
        {"url_notice", 12, Result::Refused, [] { return C::url_notice.empty(); }},
        // bool: only true or false
        {"isShareEnabled", true, Result::Applied, [] { return C::isShareEnabled; }},
        {"isPayEnabled", false, Result::Applied, [] { return !C::isPayEnabled; }},
        {"isShareEnabled", 1, Result::Refused, [] { return !C::isShareEnabled; }},
        {"isShareEnabled", "true", Result::Refused, [] { return !C::isShareEnabled; }},
        // names are exact
        {"no_such_field", 1, Result::Unknown, [] { return true; }},
        {"Gold_rain_count", 1, Result::Unknown, [] { return C::gold_rain_count == 10; }},
    };
    for (const auto& c : cases) {
        // Rows must not build on each other: the row "99999999999" leaves gold_rain_count at 0,
        // and the null row after it expects the default 10.
        db::cop_db::resetDefaults();
        // The capture is made anew for each row. With a shared one, the warning from the null row
        // would also satisfy the row for true, which names the same field.
        kestle::LogCapture log;
        EXPECT_EQ(db::cop_db::setFromRemote(c.field, c.value), c.result) << c.field << " = " << c.value.dump();
        EXPECT_TRUE(c.check()) << c.field << " = " << c.value.dump();
        bool warned = log.contains(std::string("解析cop字段[") + c.field + "]失败", kestle::LogLevel::Warning);
        // Comparing the two flags checks both directions: a refused value must warn, and an
        // applied or unknown one must not warn about its field.
        EXPECT_EQ(warned, c.result == Result::Refused) << c.field << " = " << c.value.dump();
    }
}

TEST_F(CopDb, ApplyRemoteWalksFieldsAndIgnoresOthers) {
    kestle::LogCapture log;
    // ordered_json keeps the members as written, so s_kefu_text comes after the refused
    // isThirdExit and shows that one bad value does not end the walk. The member i_preload_res has
    // no field here and is passed over without a log line.
    auto remote = nlohmann::ordered_json::parse(R"({
        "b_show_result_ui": "0", "mode18_game_time": 90, "i_preload_res": 1,
        "ad_video_ratios": "100;50", "isThirdExit": "yes", "s_kefu_text": "客服"
    })");
    db::cop_db::applyRemote(remote);
    EXPECT_EQ(db::cop_db::b_show_result_ui, 0);
    EXPECT_EQ(db::cop_db::mode18_game_time, 90);
    EXPECT_EQ(db::cop_db::ad_video_ratios, (std::vector<int>{100, 50}));
    EXPECT_FALSE(db::cop_db::isThirdExit); // refused, walk goes on
    EXPECT_EQ(db::cop_db::s_kefu_text, "客服");
    EXPECT_TRUE(log.contains("解析cop字段[isThirdExit]失败", kestle::LogLevel::Warning));
    EXPECT_FALSE(log.contains("i_preload_res"));
    // The field holds 90 from the call above while its default is 70, so reading 90 afterwards
    // shows that the array neither changed nor reset the fields.
    db::cop_db::applyRemote(json::array()); // not an object: nothing happens
    EXPECT_EQ(db::cop_db::mode18_game_time, 90);
}

// Lookups return pointers into the registry or to the field itself, and null when nothing fits, so
// a caller has to test the result before using it.
TEST_F(CopDb, RegistryFindsFieldsByExactNameOnly) {
    const auto* f = db::cop_db::find("ad_video_cds");
    ASSERT_TRUE(f);
    EXPECT_STREQ(f->typeName(), "int array");
    // The address is compared, not the contents: the caller gets the live list, so a value applied
    // later is visible through the same pointer.
    EXPECT_EQ(db::cop_db::intList("ad_video_cds"), &db::cop_db::ad_video_cds);
    // Null has two meanings here: the name is not registered, or it is registered with another
    // type.
    EXPECT_EQ(db::cop_db::intList("ad_inst_cd"), nullptr); // a float is no list
    EXPECT_EQ(db::cop_db::intList(""), nullptr);
    EXPECT_EQ(db::cop_db::find("AD_VIDEO_CDS"), nullptr);
    // Declaration order is kept; names are unique.
    EXPECT_EQ(db::cop_db::fields().front().name, "ad_interstitial_switchs");
    EXPECT_EQ(db::cop_db::fields().back().name, "b_invaite_reward");
    // Comparing addresses also proves that names are unique. If two entries shared a name, find
    // would return the same entry for both, and the comparison would fail for one of them.
    for (const auto& field : db::cop_db::fields()) EXPECT_EQ(db::cop_db::find(field.name), &field);
}

} // namespace

// Counts, limits and cooldowns other code divides by, indexes or counts against: a value
// out of range, or a part that is no whole number (which elsewhere reads as 0), keeps
// the field's value and says why.
TEST_F(CopDb, CheckedNumbersKeepTheirValueWhenOutOfRange) {
    using C = db::cop_db;
    using Arr = std::vector<int32_t>;
    // The rows mark out each field's limits. prize_dialog_time needs at least two parts, none
    // negative, so "30" is refused and "0;0;7" is taken. do_not_show_ad may be empty, but each
    // part has to be an accepted mode, so 99 is refused. mode18_add_time_count goes down to -1 and
    // no lower, and mode18_game_time takes 0 but neither -5 nor 100000. One bad part refuses the
    // whole list, and no good parts are kept.
    const std::vector<SetCase> cases = {
        {"prize_dialog_time", "45;10", Result::Applied, [] { return C::prize_dialog_time == Arr{45, 10}; }},
        {"prize_dialog_time", "0;0;7", Result::Applied, [] { return C::prize_dialog_time == Arr{0, 0, 7}; }},
        {"prize_dialog_time", "30", Result::Refused, [] { return C::prize_dialog_time == Arr{30, 20}; }},
        {"prize_dialog_time", "", Result::Refused, [] { return C::prize_dialog_time == Arr{30, 20}; }},
        {"prize_dialog_time", "30;-1", Result::Refused, [] { return C::prize_dialog_time == Arr{30, 20}; }},
        {"prize_dialog_time", "30;x", Result::Refused, [] { return C::prize_dialog_time == Arr{30, 20}; }},
        {"prize_dialog_time", "30;;20", Result::Refused, [] { return C::prize_dialog_time == Arr{30, 20}; }},
        {"do_not_show_ad", "14;20", Result::Applied, [] { return C::do_not_show_ad == Arr{14, 20}; }},
        {"do_not_show_ad", "", Result::Applied, [] { return C::do_not_show_ad.empty(); }},
        {"do_not_show_ad", 22, Result::Applied, [] { return C::do_not_show_ad == Arr{22}; }},
        {"do_not_show_ad", "14;x", Result::Refused, [] { return C::do_not_show_ad == Arr{14}; }}, // not mode 0
        {"do_not_show_ad", "14;99", Result::Refused, [] { return C::do_not_show_ad == Arr{14}; }},
        {"mode18_add_time_count", -1, Result::Applied, [] { return C::mode18_add_time_count == -1; }},
        {"mode18_add_time_count", "3", Result::Applied, [] { return C::mode18_add_time_count == 3; }},
        {"mode18_add_time_count", -2, Result::Refused, [] { return C::mode18_add_time_count == 1; }},
        {"mode18_add_time_count", "many", Result::Refused, [] { return C::mode18_add_time_count == 1; }},
        {"mode18_add_time_count", "2;3", Result::Refused, [] { return C::mode18_add_time_count == 1; }},
        {"mode18_add_time_count", 2.5, Result::Refused, [] { return C::mode18_add_time_count == 1; }},
        {"mode18_add_time_count", nullptr, Result::Refused, [] { return C::mode18_add_time_count == 1; }},
        {"mode18_game_time", "90", Result::Applied, [] { return C::mode18_game_time == 90; }},
        {"mode18_game_time", 0, Result::Applied, [] { return C::mode18_game_time == 0; }},
        {"mode18_game_time", -5, Result::Refused, [] { return C::mode18_game_time == 70; }},
        {"mode18_game_time", "100000", Result::Refused, [] { return C::mode18_game_time == 70; }},
    };
    for (const auto& c : cases) {
        // Without the reset, the row "30" would find 0;0;7 from the row before it instead of the
        // default 30;20 that a refusal must leave in place.
        db::cop_db::resetDefaults();
        kestle::LogCapture log;
        EXPECT_EQ(db::cop_db::setFromRemote(c.field, c.value), c.result) << c.field << " = " << c.value.dump();
        EXPECT_TRUE(c.check()) << c.field << " = " << c.value.dump();
        // Only the part of the warning that names the field is matched, so the wording around it
        // may differ between a value that cannot be read and one that is out of range.
        const bool warned = log.contains(std::string("cop字段[") + c.field + "]", kestle::LogLevel::Warning);
        EXPECT_EQ(warned, c.result == Result::Refused) << c.field << " = " << c.value.dump();
    }
}
