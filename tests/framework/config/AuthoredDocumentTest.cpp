// The configuration document we ship: it decodes without a single problem, holds
// every table, and holds the rows that the game's code looks up by fixed keys.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "framework/config/CfgLoader.h"
#include "framework/const/GAME_MODE_TYPE.h"
#include "framework/const/ITEM_ID.h"
#include "platform/kestle/Log.h"

namespace {

// Read in binary, so the decoder gets the bytes as they are on disk. A file that cannot be opened
// gives an empty text and no error at this point.
std::string readDocument() {
    std::ifstream in(std::string(HOLE_SOURCE_DIR) + "/assets/Game/cfg/allCfgDb.json", std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The document is decoded once for the suite, and the tests share the result. Each test installs
// those tables as the global ones that the db lookups read, and takes them out again afterwards,
// so other suites do not see them.
class AuthoredDocument : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Captures the log only while decoding. The error lines are kept as text, so that the
        // first test can print what went wrong and not just a count.
        kestle::LogCapture log;
        result_ = new CfgLoader::DecodeResult(CfgLoader::decode(readDocument()));
        for (const auto& l : log.lines())
            if (l.level == kestle::LogLevel::Error) errors_ += l.text + "\n";
    }
    static void TearDownTestSuite() { delete result_; }
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the bodies can use the
        // tables without checking for them.
        ASSERT_TRUE(result_->tables);
        db::_allDbs = result_->tables;
    }
    // Takes out the global tables only; result_ keeps the decoded ones for the SetUp of the next
    // test.
    void TearDown() override { db::reset(); }

    static inline CfgLoader::DecodeResult* result_ = nullptr;
    static inline std::string errors_;
};

TEST_F(AuthoredDocument, DecodesWithoutProblemsAndHoldsEveryTable) {
    EXPECT_EQ(result_->errors, 0) << errors_;
    // Missing tables are logged as errors, so no error means all 44 are there; none is empty.
#define EXPECT_FILLED(t) EXPECT_FALSE(db::t##_map().empty()) << #t;
    // DB_MAP_TABLES applies the macro to each table name: the name is joined with _map to call the
    // accessor and turned into text for the message. A table added to that list is thus checked
    // here without further work.
    DB_MAP_TABLES(EXPECT_FILLED)
#undef EXPECT_FILLED
    EXPECT_FALSE(db::view_method_call_point_event_db_map().empty());
    // One statistics row per item-change reason, SHOP_BUY (0) to PRIZE (7).
    EXPECT_EQ(db::item_add_sub_statis_db_arr().size(), 8u);
}

TEST_F(AuthoredDocument, LevelTablesStartAtZeroWithoutGaps) {
    // Keys are decimal strings. If a table of n rows has each key from 0 to n - 1, it can have no
    // others: with the keys 0, 1 and 3 the size is 3 and the lookup of 2 fails.
    auto contiguous = [](const auto& table, const char* name) {
        for (size_t lv = 0; lv < table.size(); ++lv)
            EXPECT_TRUE(table.get(std::to_string(lv))) << name << " level " << lv;
    };
    contiguous(db::hole_speed_db_map(), "hole_speed_db");
    contiguous(db::hole_capacity_db_map(), "hole_capacity_db");
    contiguous(db::hole_scale_db_map(), "hole_scale_db");
    contiguous(db::hole_time_db_map(), "hole_time_db");
    contiguous(db::hole_power_db_map(), "hole_power_db");
    contiguous(db::donut_hole_scale_db_map(), "donut_hole_scale_db");
    contiguous(db::shoot_gap_db_map(), "shoot_gap_db");
    contiguous(db::shoot_scale_db_map(), "shoot_scale_db");
    // Together with the check for gaps this asks for at least nine rows, levels 0 to 8.
    EXPECT_TRUE(db::hole_scale_db("8"));
    // Experience thresholds of modes 18 and 19 are running totals.
    for (size_t lv = 1; lv < db::hole_scale_db_map().size(); ++lv) {
        // Starts at level 1 because each row is compared with the one before. The increase must be
        // strict: two equal totals would make a level that costs no experience.
        auto prev = db::hole_scale_db(std::to_string(lv - 1)), cur = db::hole_scale_db(std::to_string(lv));
        EXPECT_GT(cur->upgradeNeedExp, prev->upgradeNeedExp) << lv;
        EXPECT_GT(cur->mode19UpgradeNeedExp, prev->mode19UpgradeNeedExp) << lv;
    }
    // The shooter's soldier damage is read at unit level + 1.
    for (size_t lv = 0; lv < db::shoot_scale_db_map().size(); ++lv)
        EXPECT_TRUE(db::shoot_solider_db(std::to_string(lv + 1))) << lv + 1;
    EXPECT_TRUE(db::hole_level_up_point_config_db("1"));
    EXPECT_TRUE(db::stage_view_id_rule_config_db("1"));
}

TEST_F(AuthoredDocument, ItemsAndAdPointsTheCodeNames) {
    const char* fixedItems[] = {ITEM_ID::DIAMOND, ITEM_ID::COIN, ITEM_ID::ENERGY, ITEM_ID::DOG1, ITEM_ID::DOG2,
                                ITEM_ID::DOG1_FOLLOW, ITEM_ID::DOG2_FOLLOW, ITEM_ID::AD_ADD_HOLE_CAPACITY,
                                ITEM_ID::AD_ADD_HOLE_SCALE, ITEM_ID::AD_UP_SOLD_PRICE,
                                ITEM_ID::AD_INFINITE_ADD_HOLE_CAPACITY, ITEM_ID::AD_MODE18_HOLE_XI_FU,
                                ITEM_ID::AD_MODE18_ADD_SPEED, ITEM_ID::AD_MODE19_ATTR_SUPER_DOUBLE,
                                ITEM_ID::AD_SHOOT_AUTO_ADD_PRESS_SPEED, ITEM_ID::OWNED_ADD_HOLE_SCALE,
                                ITEM_ID::OWNED_ADD_HOLE_CAPACITY, ITEM_ID::CAN_OPEN_1_CHEST, ITEM_ID::CAN_OPEN_2_CHEST,
                                ITEM_ID::CAN_OPEN_3_CHEST, ITEM_ID::DUI_ZHAN_LEFT_TIME, ITEM_ID::FISH_BOSS_ATTRACT_TIME};
    for (const char* id : fixedItems) EXPECT_TRUE(db::item_db(id)) << id;
    // Covers the modes 0 to 31, each of which has its own lock item.
    for (int mode = 0; mode < 32; ++mode) EXPECT_TRUE(db::item_db(ITEM_ID::gameModeLock(mode))) << mode;
    // Mode 0 is open from the start; the other modes start locked.
    EXPECT_EQ(db::item_db("500")->initCount, 0);
    EXPECT_EQ(db::item_db("531")->initCount, 1);
    // Ad boosts start armed and come back by regeneration.
    for (const char* id : {"701", "702", "703", "704", "705", "706", "707", "708", "830"}) {
        EXPECT_EQ(db::item_db(id)->initCount, 1) << id;
        EXPECT_TRUE(db::auto_increase_db(id)) << id;
    }
    // The reverse direction: a regeneration row must not name an item that does not exist.
    for (const auto& [key, row] : db::auto_increase_db_map()) EXPECT_TRUE(db::item_db(key)) << key;

    // The message puts the name in quotes, so that a space at its end can be seen in a failure.
    for (const char* name : db::ADV_DB_ADVNAME::all) EXPECT_TRUE(db::adv_db(name)) << '"' << name << '"';
    // The space at the end is part of the key. Trimming it, in the document or here, makes the
    // lookup miss.
    EXPECT_TRUE(db::adv_db("add_time_speed_attract "));
    for (const auto& [key, row] : db::adv_db_map()) {
        // Every remote key names an int list of the remote configuration, and the
        // index fits its built-in length.
        for (auto [k, idx] : {std::pair{row->copKey, row->copIndex}, std::pair{row->copCdKey, row->copCdIndex},
                              std::pair{row->copCountKey, row->copCountIndex}}) {
            // An empty key means that the row has no remote value for this setting, so its index
            // is not looked at.
            if (k.empty()) continue;
            const auto* list = db::cop_db::intList(k);
            ASSERT_TRUE(list) << key << ": " << k;
            // The index is checked only for video ads and grid ads. A list of three allows 0 to 2,
            // and a negative index turns into a huge number through the cast and fails as well.
            if (row->advType == "video" || row->bGridAd) {
                EXPECT_LT(static_cast<size_t>(idx), list->size()) << key << ": " << k;
            }
        }
        // An item id of 0 means that the ad point gives no reward of its own.
        if (row->rewardItemId != 0) {
            EXPECT_TRUE(db::item_db(std::to_string(row->rewardItemId))) << key;
        }
    }
    // A view's row names two ad points, one for the banner and one for the interstitial, and both
    // have to exist.
    for (const auto& [view, row] : db::ad_banner_int_ui_db_map()) {
        EXPECT_TRUE(db::adv_db(row->bannerEventId)) << view;
        EXPECT_TRUE(db::adv_db(row->intEventId)) << view;
    }
}

TEST_F(AuthoredDocument, StageViewsForEveryMode) {
    for (int mode : GAME_MODE_TYPE::all) {
        int views = 0;
        // The comparison adds 1 for a matching row and 0 otherwise, so views counts the rows of
        // the mode.
        for (const auto& [id, row] : db::stage_view_db_map()) views += row->mode == mode;
        EXPECT_GT(views, 0) << "mode " << mode;
    }
    // Rows with an opening date that the developer panel looks up by id.
    for (const char* id : {"207", "208", "907", "908", "909", "910", "1003", "1004", "1005", "1006"})
        EXPECT_TRUE(db::stage_view_db(id)) << id;
    // Battle-mode maps are found by their number within the mode.
    std::set<std::string> maps;
    // Collects the numbers within the mode, which differ from the row ids; the map with number 1
    // must be among them.
    for (const auto& [id, row] : db::stage_view_db_map())
        if (row->mode == GAME_MODE_TYPE::DuiZhan) maps.insert(row->currModeStageRealId);
    EXPECT_TRUE(maps.count("1"));
    for (const auto& [id, row] : db::stage_view_db_map()) {
        EXPECT_FALSE(row->prefabName.empty()) << id;
        // A colour is stored as three separate components, so a shorter or longer list is a
        // mistake in the document.
        EXPECT_EQ(row->ambientSkyColor.size(), 3u) << id;
        // Stage rows of these modes need param1, while for other modes it may be empty. A further
        // mode with this need has to be added to the list by hand.
        bool boss = row->mode == 14 || row->mode == 20 || row->mode == 22 || row->mode == 24 || row->mode == 26 ||
                    row->mode == 28;
        if (boss) {
            EXPECT_FALSE(row->param1.empty()) << id;
        }
    }
    // Donut steps and tips belong to donut stage views.
    std::set<std::string> donutViews;
    // The donut tables refer to their stage by prefab name and not by row id, so the names are
    // what is collected. Renaming a prefab in one table alone leaves rows here without a stage.
    for (const auto& [id, row] : db::stage_view_db_map())
        if (row->mode == GAME_MODE_TYPE::JieMi) donutViews.insert(row->prefabName);
    for (const auto& [id, row] : db::donut_camera_condition_db_map()) EXPECT_TRUE(donutViews.count(row->prefabName)) << id;
    for (const auto& [id, row] : db::donut_qte_condition_db_map()) EXPECT_TRUE(donutViews.count(row->prefabName)) << id;
    for (const auto& [id, row] : db::donut_stage_tip_db_map()) EXPECT_TRUE(donutViews.count(row->prefabName)) << id;
}

TEST_F(AuthoredDocument, SkinsSoundsAndRewardsTheCodeNames) {
    for (const char* id : {"603", "618", "630"}) EXPECT_TRUE(db::skin_template_db(id)) << id;
    for (const auto& [id, row] : db::skin_template_db_map()) {
        // stoi throws when the text does not begin with a number or the number is out of range.
        // Trailing characters pass: 12a is read as 12.
        EXPECT_NO_THROW((void)std::stoi(id)) << id; // skin ids are read as numbers everywhere
        EXPECT_TRUE(db::item_db(std::to_string(row->fragmentItemId))) << id;
    }
    int enemySkins = 0;
    // Adds up flags, so the result is the number of enemy skins; at least one is required.
    for (const auto& [id, row] : db::skin_template_db_map()) enemySkins += row->bEnemy;
    EXPECT_GT(enemySkins, 0);

    for (const char* id : {"1", "2", "3", "10001", "10002", "10003", "10006", "10009", "10108", "10201", "10202",
                           "10203", "10204", "10205", "10206", "10208", "10209", "10210", "10211", "10212", "10213"}) {
        auto row = db::sound_db(id);
        // Fatal, because the row is dereferenced on the next line.
        ASSERT_TRUE(row) << id;
        EXPECT_FALSE(row->fileName.empty()) << id;
    }
    for (int i = 1; i <= 12; ++i) EXPECT_TRUE(db::enemy_name_db(std::to_string(i))) << i;
    for (int lv = 1; lv <= 5; ++lv) EXPECT_TRUE(db::small_man_db(std::to_string(lv))) << lv;

    for (const auto& [id, row] : db::chest_db_map()) {
        EXPECT_TRUE(db::item_db(row->rewardItemId1)) << id;
        // The two arrays run in parallel, reward item i belonging to skin i. The sizes must agree
        // before the loop, which runs over one array and indexes both.
        ASSERT_EQ(row->rewardItemId2Arr.size(), row->skinIdArr.size()) << id;
        ASSERT_FALSE(row->skinIdArr.empty()) << id;
        for (size_t i = 0; i < row->skinIdArr.size(); ++i) {
            EXPECT_TRUE(db::item_db(std::to_string(row->rewardItemId2Arr[i]))) << id;
            EXPECT_TRUE(db::skin_template_db(std::to_string(row->skinIdArr[i]))) << id;
        }
    }
    for (const char* chest : {"1", "2", "3"}) EXPECT_TRUE(db::chest_db(chest)) << chest;
    for (int day = 1; day <= 5; ++day) {
        auto row = db::sign_db(std::to_string(day));
        ASSERT_TRUE(row) << day;
        // The flag decides which table the reward id belongs to, as a skin or as an item. The
        // casts give both branches the same type, so that one expression can hold them.
        EXPECT_TRUE(row->bSkin ? static_cast<bool>(db::skin_template_db(row->rewardItemId))
                               : static_cast<bool>(db::item_db(row->rewardItemId)))
            << day;
        // The second reward is optional, and it is looked up as an item even on a day whose first
        // reward is a skin.
        if (!row->rewardItemId2.empty()) {
            EXPECT_TRUE(db::item_db(row->rewardItemId2)) << day;
        }
    }
    for (const auto& [id, row] : db::invite_reward_db_map()) EXPECT_TRUE(db::item_db(row->rewardItemId)) << id;
    for (const auto& [id, row] : db::vip_gift_db_map()) EXPECT_TRUE(db::item_db(row->itemId)) << id;
    // Guide chains end, and never loop.
    for (const auto& [id, row] : db::guide_db_map()) {
        // Begins empty for each starting row, because different chains may share their later
        // steps.
        std::set<std::string> seen;
        // Follows nextId and notes each id on the way; a second visit fails the insert. A chain 1,
        // 2, 1 stops at the third step. The walk ends at a row without a successor, or when the
        // next id has no row.
        for (auto g = row; g && !g->nextId.empty(); g = db::guide_db(g->nextId))
            ASSERT_TRUE(seen.insert(g->id).second) << "guide chain from " << id << " loops";
    }
}

} // namespace
