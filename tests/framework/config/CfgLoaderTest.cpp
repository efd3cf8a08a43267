// Loading the document from the assets folder and decoding broken documents: every
// problem names its table, row and field, and the rest of the document still loads.
#include <gtest/gtest.h>

#include "framework/config/CfgLoader.h"
#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "platform/kestle/Log.h"
#include "tests/framework/res/ResFixture.h"

namespace {

struct BrokenCase {
    const char* name;
    const char* doc;
    const char* logged;    // a logged error must contain this
    bool tablesExist;      // decode still gives a table set
};

const BrokenCase kBroken[] = {
    {"NotJson", R"({"item_db": {"1": )", "is not JSON", false},
    {"RootIsArray", R"([1, 2])", "not a JSON object of tables", false},
    {"MissingTable", R"({"item_db": {}})", "table \"sound_db\": missing", true},
    {"TableOfWrongKind", R"({"item_db": [1]})", "table \"item_db\": should be a JSON object", true},
    {"ListTableAsObject", R"({"item_add_sub_statis_db": {}})", "table \"item_add_sub_statis_db\": should be a JSON array", true},
    {"RowNotObject", R"({"item_db": {"1": 5, "2": {"id": "2"}}})", "table \"item_db\" row \"1\": is not a JSON object", true},
    {"FieldWrongType", R"({"item_db": {"1": {"id": "1", "initCount": "many", "name": "Gem"}}})",
     "table \"item_db\" row \"1\": field \"initCount\" should be int", true},
    {"FractionForInt", R"({"item_db": {"1": {"initCount": 2.5}}})", "field \"initCount\" should be int", true},
    {"BadArrayElement", R"({"chest_db": {"1": {"skinIdArr": [1, "x"]}}})", "field \"skinIdArr\" should be int array", true},
    {"UnknownField", R"({"item_db": {"1": {"colour": 3}}})", "unknown field \"colour\"", true},
    {"KeyFieldDisagrees", R"({"item_db": {"1": {"id": "2"}}})", "key field \"id\" is \"2\"", true},
    {"BannerKeyClash", R"({"adv_db": {"a": {}}, "adv_banner_int_db": {"a": {"advType": "banner"}}})",
     "row \"a\": key already in adv_db", true},
    {"PanelRowNotObject", R"({"view_method_call_point_event_db": {"PanelGame": [{"index": 0}, 5]}})",
     "row \"PanelGame[1]\": is not a JSON object", true},
    {"PanelListNotArray", R"({"view_method_call_point_event_db": {"PanelGame": {}}})",
     "row \"PanelGame\": should be a JSON array", true},
    // Numbers the reader or the field cannot hold.
    {"NumberOverflow", R"({"x":1e400})", "is not JSON ([json.exception.out_of_range.406]", false},
    {"IntOutOfRange", R"({"item_db": {"1": {"initCount": 1e10}}})", "field \"initCount\" should be int", true},
    {"FloatOutOfRange", R"({"donut_hole_scale_db": {"1": {"scale": 1e300}}})", "field \"scale\" should be float", true},
};

class BrokenDocument : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenDocument, LogsWhereAndKeepsDefaults) {
    const auto& c = GetParam();
    kestle::LogCapture log;
    CfgLoader::DecodeResult r;
    ASSERT_NO_THROW(r = CfgLoader::decode(c.doc));
    EXPECT_TRUE(log.contains(c.logged, kestle::LogLevel::Error)) << c.logged;
    EXPECT_GT(r.errors, 0);
    EXPECT_EQ(static_cast<bool>(r.tables), c.tablesExist);
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenDocument, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BrokenDocumentDepth, DeepDocumentIsRefusedBeforeAnErrorMessageWritesIt) {
    // A wrong-typed field is quoted in its error message; nested 8,000 deep, writing it
    // would overflow the stack.
    std::string deep = std::string(8000, '[') + std::string(8000, ']');
    kestle::LogCapture log;
    auto r = CfgLoader::decode(R"({"item_db": {"1": {"initCount": )" + deep + "}}}");
    EXPECT_FALSE(r.tables);
    EXPECT_TRUE(log.contains("is not JSON (nested deeper than 256 levels)", kestle::LogLevel::Error));
}

TEST(BrokenDocumentRows, GoodPartsStillLoad) {
    kestle::LogCapture log;
    auto r = CfgLoader::decode(R"({
        "item_db": {"1": 5, "2": {"id": "2", "initCount": "x", "name": "Coin"}},
        "item_add_sub_statis_db": [{"bAddItem": true}, 7, {"bAddItem": true}]
    })");
    ASSERT_TRUE(r.tables);
    EXPECT_FALSE(r.tables->item_db.get("1"));
    auto coin = r.tables->item_db.get("2");
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->initCount, 0);
    EXPECT_EQ(coin->name, "Coin");
    // A bad list row keeps its place, so later rows keep their indexes.
    ASSERT_EQ(r.tables->item_add_sub_statis_db.size(), 3u);
    EXPECT_FALSE(r.tables->item_add_sub_statis_db.get(1)->bAddItem);
    EXPECT_TRUE(r.tables->item_add_sub_statis_db.get(2)->bAddItem);
    // The clashing banner row does not replace the ad point.
    auto clash = CfgLoader::decode(R"({"adv_db": {"a": {"advType": "video", "bGridAd": true}},
                                      "adv_banner_int_db": {"a": {"advType": "banner"}}})");
    EXPECT_EQ(clash.tables->adv_db.get("a")->advType, "video");
}

// The decoder reads the text as it comes; what a later part of the text says still
// holds as for a document read whole: a table or row named twice is the later one, and
// a text that turns out not to be JSON logs that alone, not the problems before it.
TEST(BrokenDocumentRows, LaterNamesWinAndABrokenTextLogsOnlyThat) {
    auto r = CfgLoader::decode(R"({
        "item_db": {"1": {"name": "Old"}, "2": {"name": "Two"}},
        "sound_db": {"1": {"fileName": "a"}},
        "item_db": {"1": {"name": "First"}, "3": {"name": "Three"}, "1": {"name": "New"}},
        "item_add_sub_statis_db": [{}, {}],
        "item_add_sub_statis_db": [{"bAddItem": true}]
    })");
    ASSERT_TRUE(r.tables);
    EXPECT_EQ(r.tables->item_db.size(), 2u);
    EXPECT_FALSE(r.tables->item_db.get("2"));
    EXPECT_EQ(r.tables->item_db.get("1")->name, "New");
    EXPECT_EQ(r.tables->item_db.begin()->first, "1"); // in the place it was first named
    EXPECT_EQ(r.tables->sound_db.get("1")->fileName, "a");
    ASSERT_EQ(r.tables->item_add_sub_statis_db.size(), 1u);
    EXPECT_TRUE(r.tables->item_add_sub_statis_db.get(0)->bAddItem);

    kestle::LogCapture log;
    auto broken = CfgLoader::decode(R"({"item_db": {"1": {"colour": 3, "initCount": "x"}}, "sound_db": )");
    EXPECT_FALSE(broken.tables);
    EXPECT_EQ(broken.errors, 1);
    EXPECT_TRUE(log.contains("is not JSON", kestle::LogLevel::Error));
    EXPECT_FALSE(log.contains("colour", kestle::LogLevel::Error));
}

class CfgLoaderInit : public restest::ResFixture, public IEventListener {
protected:
    void SetUp() override {
        ResFixture::SetUp();
        QKEventDispatcher::reset();
        CfgLoader::reset();
        QKEventDispatcher::RegisterEvent(BASE_MSG::CFG_LOAD_FINISH, this, [this](const std::any&) { ++finished; });
    }
    void TearDown() override {
        CfgLoader::reset();
        QKEventDispatcher::reset();
        ResFixture::TearDown();
    }
    bool isListenerValid() override { return true; }
    void putDoc(const std::string& text) { put("Game/cfg/allCfgDb.json", text); }
    int finished = 0;
};

TEST_F(CfgLoaderInit, LoadsOnceAndLaterCallsCompleteAtOnce) {
    putDoc("\xEF\xBB\xBF" R"({"sound_db": {"1": {"id": "1", "fileName": "bgm.mp3"}}})");
    start();
    kestle::LogCapture log;
    std::vector<bool> answers;
    CfgLoader::init([&](bool r) { answers.push_back(r); });
    CfgLoader::init([&](bool r) { answers.push_back(r); }); // while loading: same load
    frames(6);
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(CfgLoader::loaded);
    ASSERT_TRUE(db::sound_db("1"));
    EXPECT_EQ(db::sound_db("1")->fileName, "bgm.mp3");
    EXPECT_TRUE(log.contains("decode cfg cost time:"));
    EXPECT_TRUE(log.contains("init cfg cost time:"));

    // Once loaded: answered at once, nothing reloaded, no second finish message.
    CfgLoader::init([&](bool r) { answers.push_back(r); });
    EXPECT_EQ(answers.size(), 3u);
    EXPECT_TRUE(answers.back());
    EXPECT_EQ(finished, 1);
    CfgLoader::init(nullptr); // an empty callback is allowed
    EXPECT_EQ(finished, 1);
}

TEST_F(CfgLoaderInit, ShippedDocumentLoadsThroughTheBundles) {
    std::ifstream in(std::string(HOLE_SOURCE_DIR) + "/assets/Game/cfg/allCfgDb.json", std::ios::binary);
    std::ostringstream doc;
    doc << in.rdbuf();
    putDoc(doc.str());
    start();
    kestle::LogCapture log;
    bool ok = false;
    CfgLoader::init([&](bool r) { ok = r; });
    frames(6);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(log.contains("cfg ", kestle::LogLevel::Error));
    EXPECT_TRUE(db::adv_db("add_time"));
    EXPECT_TRUE(db::sound_db("10001"));
}

TEST_F(CfgLoaderInit, MissingDocumentCompletesWithFalse) {
    put("Game/other.txt", "x");
    start();
    kestle::LogCapture log;
    int calls = 0;
    bool ok = true;
    CfgLoader::init([&](bool r) { ++calls; ok = r; });
    frames(6);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ok);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(CfgLoader::loaded);
    EXPECT_TRUE(log.contains("cfg document missing", kestle::LogLevel::Error));
    EXPECT_FALSE(db::item_db("1"));
}

TEST_F(CfgLoaderInit, UnparsableDocumentCompletesWithFalseAndEmptyTables) {
    putDoc("not json at all");
    start();
    int calls = 0;
    bool ok = true;
    CfgLoader::init([&](bool r) { ++calls; ok = r; });
    frames(6);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ok);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(db::item_db_map().empty());
}

} // namespace
