/*
 * Builds and clears the game side and the phone side that the ad and statistics tests run against,
 * and offers helpers to read what passed between them. SetUp first clears the static game state
 * and loads the ad table, then puts the fake Java runtime in place and starts SdkBridge on top of
 * it. From then on each command lands in the runtime's channel, where commands() and tallies()
 * read it, and replies come back through the answerer or phoneReply(). TearDown clears the same
 * state, so nothing carries over to the next test.
 */
#include "tests/services/adv/AdvFixture.h"

#include "services/ProgressHooks.h"
#include "services/adv/AdvNativePanels.h"
#include "services/statistics/GameStatisticsHttp.h"

#include "framework/config/CfgLoader.h"
#include "framework/config/build_config.h"
#include "framework/config/cop_db.h"
#include "framework/config/db.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/mgrSound.h"
#include "framework/record/FileRecord.h"
#include "framework/view/ViewServiceHooks.h"
#include "platform/kestle/GameObject.h"
#include "platform/wexa/Timers.h"
#include "progress/ProgressStatistics.h"
#include "progress/mgrGame.h"
#include "qksdk/Reflecter/AndroidBridge.h"
#include "qksdk/Reflecter/QKAndroidBridge.h"
#include "qksdk/Reflecter/QKSdkMiddleware.h"

#include <algorithm>

namespace advtest {

using QKSDK::Reflecter::AndroidBridge;
using QKSDK::Reflecter::QKAndroidBridge;
using QKSDK::Reflecter::QKSdkMiddleware;

// Each wanted name gets its own handler with its own copy of the name. Name and payload are added
// together, so the same index in both lists means the same delivery.
BusLog::BusLog(std::vector<std::string> wanted) {
    for (const auto& n : wanted)
        QKEventDispatcher::RegisterEvent(n, this, [this, n](const std::any& data) {
            names.push_back(n);
            payloads.push_back(data);
        });
}

size_t BusLog::count(const std::string& name) const {
    return static_cast<size_t>(std::count(names.begin(), names.end(), name));
}

std::vector<AdvUserData> BusLog::advData(const std::string& name) const {
    std::vector<AdvUserData> out;
    // Payloads of another type are skipped, since std::any_cast to a value throws when the type
    // differs.
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name && payloads[i].type() == typeid(AdvUserData))
            out.push_back(std::any_cast<AdvUserData>(payloads[i]));
    return out;
}

namespace {

// The ad points of the tests. Slot numbers (copIndex + 1) of banners and interstitials
// are looked up in the remote switch lists.
const char* kAdvTable = R"({
  "ad_video":  {"advName": "ad_video", "advId": "unit_video", "advType": "video", "defaultRate": 100,
                "copKey": "ad_video_ratios", "copIndex": 0, "copCdKey": "ad_video_cds", "copCdIndex": 0,
                "copCountKey": "ad_video_counts", "copCountIndex": 0, "pauseSound": true, "tag": "video_tag"},
  "ad_free":   {"advName": "ad_free", "advId": "unit_free", "advType": "video", "defaultRate": 100},
  "ad_inter":  {"advName": "ad_inter", "advId": "unit_inter", "advType": "interstitial", "defaultRate": 100,
                "copKey": "ad_interstitial_ratios", "copIndex": 2, "tag": "inter_tag"},
  "ad_banner": {"advName": "ad_banner", "advId": "unit_banner", "advType": "banner", "defaultRate": 100,
                "copKey": "ad_banner_ratios", "copIndex": 0, "copCdKey": "ad_video_cds", "copCdIndex": 1},
  "ad_grid":   {"advName": "ad_grid", "advId": "unit_grid", "advType": "banner", "bGridAd": true,
                "defaultRate": 100, "copKey": "ad_grid_ratios", "copIndex": 1, "copCdKey": "ad_video_cds", "copCdIndex": 1},
  "ad_embed":  {"advName": "ad_embed", "advId": "unit_embed", "advType": "embedded", "defaultRate": 100},
  "ad_url":    {"advName": "ad_url", "advId": "unit_url", "advType": "url", "defaultRate": 100}
})";

} // namespace

void AdvFixture::SetUp() {
    EngineTest::SetUp();
    wexa::Timers::inst();
    QKEventDispatcher::reset();
    FileRecord::reset();
    FileRecord::resetRecord();
    db::cop_db::resetDefaults();
    build_config::DEBUG_MODE = false;
    mgrAdv::reset();
    GameStatistics::reset();
    GameStatisticsHttp::reset();
    AdvNativePanels::reset();
    ViewServiceHooks::reset();
    mgrSound::reset();
    mgrGame::resetStatics();
    loadTables();

    QKAndroidBridge::resetForTest();
    SdkBridge::resetForTest();
    runtime = std::make_shared<javabridge::FakeJavaRuntime>();
    // The answerer looks at answer for each command, so a test may set or change it after SetUp.
    // While it is unset, and for commands other than "/c/openAdv", there is no automatic reply.
    runtime->channel()->setAnswerer([this](const std::string& text) {
        auto j = Json::parse(text);
        if (j["cmd"] == "/c/openAdv" && answer) return answer(j["data"]);
        return std::vector<std::string>{};
    });
    javabridge::Java::setRuntime(runtime);
    // The middleware is given the Android bridge explicitly, so commands take the Java route
    // whatever platform the tests run on.
    QKSdkMiddleware::resetForTest(std::make_shared<AndroidBridge>());
    // Comes last, because it starts the channel over the runtime and the middleware installed
    // above.
    SdkBridge::init();
}

void AdvFixture::TearDown() {
    SdkBridge::resetForTest();
    QKSdkMiddleware::resetForTest();
    QKAndroidBridge::resetForTest();
    // The runtime is withdrawn only after the bridges that talk to it have been reset.
    javabridge::Java::setRuntime(nullptr);
    mgrAdv::reset();
    GameStatistics::reset();
    GameStatisticsHttp::reset();
    ProgressStatistics::setSink(nullptr);
    ProgressHooks::reset();
    AdvNativePanels::reset();
    ViewServiceHooks::reset();
    mgrSound::reset();
    build_config::DEBUG_MODE = false;
    db::reset();
    db::cop_db::resetDefaults();
    QKEventDispatcher::reset();
    FileRecord::reset();
    EngineTest::TearDown();
}

// Replaces the whole set of tables on each call; extra tables from an earlier call are not kept.
void AdvFixture::loadTables(const Json& extra) {
    Json doc = Json::object();
    doc["adv_db"] = Json::parse(kAdvTable);
    // Merging is by table name. An extra "adv_db" therefore takes the place of the fixture's ad
    // table as a whole, not row by row.
    for (auto& [k, v] : extra.items()) doc[k] = v;
    auto result = CfgLoader::decode(doc.dump());
    // On a failed decode the function returns here and the tables in use stay as they were.
    ASSERT_TRUE(result.tables);
    log().clear(); // tables the fixture leaves out are reported missing
    db::_allDbs = result.tables;
}

// SetUp does not call this, so a test can change tables or settings before the manager exists.
void AdvFixture::createManager() { kestle::GameObject::create("Main")->addComponent<mgrAdv>(); }

std::vector<Json> AdvFixture::commands(const std::string& cmd) const {
    std::vector<Json> out;
    for (const auto& text : runtime->channel()->commands()) {
        auto j = Json::parse(text);
        // An empty path selects all commands; the order is that in which the channel got them.
        if (cmd.empty() || j["cmd"] == cmd) out.push_back(j);
    }
    return out;
}

std::vector<Json> AdvFixture::tallies() const {
    std::vector<Json> out;
    for (auto& c : commands("/c/postTallisor")) out.push_back(c["data"]);
    return out;
}

void AdvFixture::phoneReply(const std::string& cmd, const Json& data) {
    runtime->channel()->reply(Json{{"cmd", cmd}, {"data", data}}.dump());
}

// Takes the data part of the command, which is just what answer receives, so its result can be
// returned from there. Code 1 gives the message "ok", other codes "fail". The userData goes back
// unchanged, as the reply has to carry the request's own data.
std::string openAdvResult(const Json& openAdv, int code, int actualShowCount) {
    Json data = Json::object();
    data["code"] = code;
    data["userData"] = openAdv["userData"];
    data["msg"] = code == 1 ? "ok" : "fail";
    data["advId"] = openAdv["advId"];
    data["actualShowCount"] = actualShowCount;
    return Json{{"cmd", "/c/openAdvResult"}, {"data", data}}.dump();
}

} // namespace advtest
