// Row lookup by key and index over a small document, the banner-to-ad copy, and the
// empty tables before any load.
#include <gtest/gtest.h>

#include "framework/config/CfgLoader.h"
#include "platform/kestle/Log.h"

namespace {

// The document holds the three table shapes: rows by key, a plain list, and lists by key. Some
// members are left out because tests rely on it: inter_a has no advName, the second list row has
// no bAddItem, and there is no sound_db at all.
const char* kDoc = R"({
  "adv_db": {
    "add_time": {"advName": "add_time", "rewardItemId": 3, "advType": "video", "bGridAd": true,
                 "copKey": "ad_video_ratios", "copIndex": 4}
  },
  "adv_banner_int_db": {
    "banner_main": {"advName": "banner_main", "advType": "banner", "defaultRate": 100,
                    "copIndex": 2, "pauseSound": true, "tag": "t", "desc": "d"},
    "inter_a": {"advType": "interstitial"}
  },
  "item_add_sub_statis_db": [
    {"index": 0, "desc": "shop", "bAddItem": true},
    {"index": 1, "desc": "try"}
  ],
  "view_method_call_point_event_db": {
    "PanelGame": [{"panelName": "PanelGame", "index": 0, "methodName": "start", "pointEventId": 7}]
  },
  "stage_view_db": {
    "1": {"id": "1", "mode": 0, "lightIntensity": 1.25, "ambientSkyColor": [0.5, 0.25, 1]}
  },
  "guide_db": {
    "10": {"id": "10", "dragNodeName": ["a", "b"], "preEventId": []}
  }
})";

class DbLookup : public ::testing::Test {
protected:
    void SetUp() override {
        CfgLoader::reset();
        auto r = CfgLoader::decode(kDoc);
        // Only the table set is required, not an error count of zero, because each table the
        // document lacks is logged as an error while the others still load.
        ASSERT_TRUE(r.tables);
        // The db lookups read this shared pointer, so setting it by hand makes the rows available
        // without CfgLoader::init, an assets folder or any frames.
        db::_allDbs = r.tables;
    }
    void TearDown() override { CfgLoader::reset(); }
};

TEST_F(DbLookup, RowsByKeyAndMissingKeys) {
    auto adv = db::adv_db("add_time");
    ASSERT_TRUE(adv);
    EXPECT_EQ(adv->rewardItemId, 3);
    EXPECT_EQ(adv->advType, "video");
    EXPECT_TRUE(adv->bGridAd);
    EXPECT_EQ(adv->copIndex, 4);
    EXPECT_EQ(adv->rewardAmount, 0); // absent member keeps the zero value
    EXPECT_FALSE(db::adv_db("nope"));
    EXPECT_FALSE(db::adv_db(""));
    EXPECT_FALSE(db::sound_db("1")); // a table the document lacks reads as empty

    auto view = db::stage_view_db("1");
    ASSERT_TRUE(view);
    EXPECT_FLOAT_EQ(view->lightIntensity, 1.25f);
    // Exact comparison works because 0.5, 0.25 and 1 have exact binary forms; a value such as 0.1
    // would need a tolerance.
    EXPECT_EQ(view->ambientSkyColor, (std::vector<float>{0.5f, 0.25f, 1.0f}));
    auto guide = db::guide_db("10");
    ASSERT_TRUE(guide);
    EXPECT_EQ(guide->dragNodeName, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(guide->preEventId.empty());
}

// Decoding adds the adv_banner_int_db rows to adv_db, so callers find every ad point through one
// lookup. The values differ from those of add_time, for example copIndex 2 against 4, so a
// mixed-up row would show.
TEST_F(DbLookup, BannerRowsAreCopiedIntoAdPointsWithGridOff) {
    auto row = db::adv_db("banner_main");
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->bGridAd);
    EXPECT_EQ(row->advType, "banner");
    EXPECT_EQ(row->defaultRate, 100);
    EXPECT_EQ(row->copIndex, 2);
    EXPECT_TRUE(row->pauseSound);
    EXPECT_EQ(row->tag, "t");
    EXPECT_EQ(row->desc, "d");
    // A row may leave out its key field; it carries its member name.
    ASSERT_TRUE(db::adv_db("inter_a"));
    EXPECT_EQ(db::adv_db("inter_a")->advName, "inter_a");
    // Ad points first, then the banner points in document order.
    std::vector<std::string> keys;
    for (const auto& [k, r] : db::adv_db_map()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"add_time", "banner_main", "inter_a"}));
}

// The list has two rows, so 0 and 1 are its valid indexes. An index outside the list, or an
// unknown panel name, gives an empty row and does not throw.
TEST_F(DbLookup, ListAndMapOfListsByIndex) {
    ASSERT_TRUE(db::item_add_sub_statis_db(0));
    EXPECT_TRUE(db::item_add_sub_statis_db(0)->bAddItem);
    EXPECT_EQ(db::item_add_sub_statis_db(1)->desc, "try");
    EXPECT_FALSE(db::item_add_sub_statis_db(-1));
    EXPECT_FALSE(db::item_add_sub_statis_db(2)); // equal to the length

    auto p = db::view_method_call_point_event_db("PanelGame", 0);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->pointEventId, 7);
    EXPECT_FALSE(db::view_method_call_point_event_db("PanelGame", 1));
    EXPECT_FALSE(db::view_method_call_point_event_db("PanelGame", -1));
    EXPECT_FALSE(db::view_method_call_point_event_db("PanelNone", 0));
}

// This test has no fixture, so it calls reset itself to drop any tables left by an earlier test.
// With no table set at all, lookups must still answer with empty rows and maps.
TEST(DbBeforeLoad, EveryTableReadsEmpty) {
    CfgLoader::reset();
    EXPECT_FALSE(db::adv_db("add_time"));
    EXPECT_TRUE(db::item_db_map().empty());
    EXPECT_FALSE(db::item_add_sub_statis_db(0));
    EXPECT_FALSE(db::view_method_call_point_event_db("PanelGame", 0));
}

} // namespace
