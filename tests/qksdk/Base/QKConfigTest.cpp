// Configuration merge: local, build configuration, remote configuration, channel
// records and the debug settings of the remote request.
#include "tests/qksdk/Base/QKSdkTestEnv.h"

#include "qksdk/Reflecter/QKSdkHosts.h"

using namespace QKSDK::Base;
using QKSDK::Tools::QKStorageManager;
using Json = nlohmann::ordered_json;

namespace {

// Checks what the configuration readers return once several sources have been merged: a local file
// written by the test, a replacement set through SetLocalJsonData, an answer passed straight to
// serviceJsonData, and a value set through the host interface. No server takes part, so a test can
// read the merged result on the line after it feeds an answer. The sources are reached through
// static functions, which is why the tables that feed them call resetAll() at the start of each
// row. Within a row the local configuration is written first, because the other sources are
// layered on it.
struct QKConfigTest : sdktest::SdkTest {};

TEST_F(QKConfigTest, MergeOrderTable) {
    // An empty optional skips that source. The build column replaces the whole local object
    // instead of merging into it: in "build drops local" the file has i_x, the build configuration
    // has only i_y, and i_x is gone afterwards.
    struct Case {
        const char* name;
        Json local;
        std::optional<Json> build; // replaces the local configuration (SetLocalJsonData)
        std::optional<Json> remote; // an accepted answer of the remote configuration
        std::optional<std::string> debug; // a value the middleware sets (debug mode)
        std::string key;
        Json expected; // null: absent
    };
    // Remote and default values are given as text and come back as numbers under i_ keys. In
    // "remote over build" i_x goes from 3 to 4 to "5" and reads as 5. In "answer over defaults"
    // the default "8" gives way to "9"; without an answer it is read as 8.
    const Case cases[] = {
        {"local only", {{"i_x", 3}}, {}, {}, {}, "i_x", 3},
        {"remote over local", {{"i_x", 3}}, {}, Json{{"i_x", "7"}}, {}, "i_x", 7},
        {"remote adds", {}, {}, Json{{"s_new", "v"}}, {}, "s_new", "v"},
        {"build over local", {{"i_x", 3}}, Json{{"i_x", 4}}, {}, {}, "i_x", 4},
        {"build drops local", {{"i_x", 3}}, Json{{"i_y", 4}}, {}, {}, "i_x", nullptr},
        {"remote over build", {{"i_x", 3}}, Json{{"i_x", 4}}, Json{{"i_x", "5"}}, {}, "i_x", 5},
        {"remote defaults", {{"t_sdk_cop_default_cop", {{"i_d", "8"}}}}, {}, {}, {}, "i_d", 8},
        {"answer over defaults", {{"t_sdk_cop_default_cop", {{"i_d", "8"}}}}, {}, Json{{"i_d", "9"}}, {}, "i_d", 9},
        // Service addresses and the module list stay as the local or build configuration says.
        {"address stays local", {{"s_sdk_cop_addr", "https://a/getdatav8"}}, {}, Json{{"s_sdk_cop_addr", "http://evil"}},
         {}, "s_sdk_cop_addr", "https://a/getdatav8"},
        {"share host stays local", {{"s_sys_base_request_host", "https://a"}}, {},
         Json{{"s_sys_base_request_host", "http://evil"}}, {}, "s_sys_base_request_host", "https://a"},
        {"module list stays local", {{"s_sdk_module_list", "QKModuleA"}}, {}, Json{{"s_sdk_module_list", "X"}}, {},
         "s_sdk_module_list", "QKModuleA"},
        {"build sets address", {{"s_sdk_cop_addr", "https://a"}}, Json{{"s_sdk_cop_addr", "https://b"}},
         Json{{"s_sdk_cop_addr", "https://c"}}, {}, "s_sdk_cop_addr", "https://b"},
        // Debug mode's module list wins over local and remote, and stays through re-merges.
        {"debug over all", {{"s_sdk_module_list", "QKModuleA"}}, Json{{"s_sdk_module_list", "QKModuleB"}},
         Json{{"i_x", "1"}}, "QKModuleDemo", "s_sdk_module_list", "QKModuleDemo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetAll();
        writeLocalConfig(c.local);
        // Set before the build and remote sources, so the value has to survive both later merges.
        // In "debug over all" the build configuration names QKModuleB for the same key, and
        // QKModuleDemo must still be read.
        if (c.debug) {
            QKConfig::registerHost();
            QKSDK::Reflecter::QKSdkHosts::config()->setConfigString(c.key, *c.debug);
        }
        if (c.build) QKConfig::SetLocalJsonData(*c.build);
        if (c.remote) QKCop::Instance().serviceJsonData(*c.remote);
        auto got = QKConfig::GetJsonData(c.key);
        // value_or(nullptr) turns an absent key into JSON null, so one comparison serves the rows
        // that expect a value and those that expect none.
        EXPECT_EQ(got.value_or(nullptr), c.expected);
    }
}

// The key prefix picks the conversion: i_ wants a whole number, t_ and o_ want JSON text, while s_
// and n_ stay as they are. A value that does not convert is left out of the merge with a warning,
// so "1.5" under i_b does not turn into 1 or stay as text.
TEST_F(QKConfigTest, RemoteValuesAreConvertedByKeyPrefix) {
    kestle::LogCapture log;
    writeLocalConfig(Json::object());
    // i_g is already a number and passes through unchanged. Blanks around a number are dropped, so
    // " -3 " becomes -3, but the blanks in the text " v " are part of the value.
    QKCop::Instance().serviceJsonData(
        {{"i_a", "12"}, {"i_b", "1.5"}, {"t_c", "{\"k\":1}"}, {"s_d", " v "}, {"o_e", "{bad"}, {"n_f", "2.5"},
         {"i_g", 4}, {"i_h", " -3 "}});
    Json merged = Json::parse(QKCop::mergeJsonString());
    EXPECT_EQ(merged["i_a"], 12);
    EXPECT_EQ(merged["t_c"], Json({{"k", 1}}));
    EXPECT_EQ(merged["s_d"], " v ");
    EXPECT_EQ(merged["n_f"], "2.5");
    EXPECT_EQ(merged["i_g"], 4);
    EXPECT_EQ(merged["i_h"], -3);
    EXPECT_FALSE(merged.contains("i_b"));
    EXPECT_FALSE(merged.contains("o_e"));
    EXPECT_TRUE(log.contains("conversion fail: key:i_b value:1.5", kestle::LogLevel::Warning));
    EXPECT_TRUE(log.contains("conversion fail: key:o_e value:{bad", kestle::LogLevel::Warning));
    EXPECT_EQ(QKConfig::getIntValue("i_a", 0), 12);
    EXPECT_EQ(QKConfig::getIntValue("i_b", -1), -1); // readers fall back to their defaults
}

TEST_F(QKConfigTest, ChangeIsAnnouncedAroundEachAcceptedAnswer) {
    writeLocalConfig({{"i_sdk_share_mode", 0}});
    // Both callbacks capture this list by reference, so it has to outlive the answer fed below.
    std::vector<std::string> seen;
    auto& bus = QKSDK::Event::QKSDKEventDispatcher::getInstance();
    bus.addEventListener(QKCop::EVENT_WILL_CHANGE, 5, QKSDK::Event::QKEvent::makeCallBack([&](auto&) {
        seen.push_back("will:" + std::to_string(QKConfig::getIntValue("i_sdk_share_mode", -1)));
    }));
    bus.addEventListener(QKCop::EVENT_DID_CHANGE, 5, QKSDK::Event::QKEvent::makeCallBack([&](auto&) {
        // The configuration re-merges before any other listener of the notice.
        seen.push_back("did:" + std::to_string(QKConfig::getIntValue("i_sdk_share_mode", -1)));
    }));
    // The first notice goes out while readers still see the old value and the second after the
    // merge. With 0 in the file and "1" in the answer, the callbacks record will:0 and then did:1.
    QKCop::Instance().serviceJsonData({{"i_sdk_share_mode", "1"}});
    EXPECT_EQ(seen, (std::vector<std::string>{"will:0", "did:1"}));
}

TEST_F(QKConfigTest, MergedChannelViewNeedsBothRecords) {
    struct Case { bool channel; int shareMode; std::optional<std::string> remote; bool expected; };
    // Sharing is on only if the channel record and the SDK record both allow it. In the fourth row
    // the file says 0, the remote "1" turns the SDK record on, the channel is on too, and the
    // result is true.
    const Case cases[] = {
        {true, 1, {}, true}, {true, 0, {}, false}, {false, 1, {}, false},
        {true, 0, "1", true}, // the SDK record follows the remote configuration
        {true, 1, "0", false},
    };
    for (const auto& c : cases) {
        resetAll();
        writeLocalConfig({{"i_sdk_share_mode", c.shareMode}});
        // The record is changed through the returned pointer and the merged view requested later
        // picks the change up. The merged view itself does not work that way, as the end of the
        // loop checks.
        auto channel = QKChannelInfo::getTypeInfo(QKChannelInfo::Type::channel);
        channel->isShareEnabled = c.channel;
        channel->appName = "demo";
        if (c.remote) QKCop::Instance().serviceJsonData({{"i_sdk_share_mode", *c.remote}});
        auto merged = QKChannelInfo::getTypeInfo(QKChannelInfo::Type::merge);
        EXPECT_EQ(merged->isShareEnabled, c.expected) << c.channel << c.shareMode << c.remote.value_or("-");
        EXPECT_EQ(merged->type, QKChannelInfo::Type::merge);
        EXPECT_EQ(merged->appName, "demo");
        merged->isShareEnabled = !merged->isShareEnabled; // a copy: nothing else changes
        // Asks again after the caller's object was flipped; a shared object would show the flipped
        // value here.
        EXPECT_EQ(QKChannelInfo::getTypeInfo(QKChannelInfo::Type::merge)->isShareEnabled, c.expected);
    }
}

// Debug mode swaps getdatav8 for getdatadebugv8, also when the address ends in a slash, and
// appends parameters. The five basic ones plus carrierid and zoneid make 7; a template id that is
// not empty adds one more, which makes 8.
TEST_F(QKConfigTest, DebugSettingsRewriteTheRemoteRequest) {
    struct Case { std::string addr; bool debug; std::string templateId; std::string url; size_t params; };
    const Case cases[] = {
        {"https://h/getdatav8", false, "", "https://h/getdatav8", 5},
        {"https://h/getdatav8", true, "", "https://h/getdatadebugv8", 7},
        {"https://h/getdatav8/", true, "t9", "https://h/getdatadebugv8", 8},
    };
    for (const auto& c : cases) {
        resetAll();
        // The values g, v and q differ, so the checks by position below notice two swapped
        // parameters.
        writeLocalConfig({{"s_sdk_cop_addr", c.addr}, {"s_prj_id", "g"}, {"s_sdk_cop_version", "v"},
                          {"s_sdk_cop_channel_id", "q"}});
        if (c.debug) {
            QKStorageManager::setStorage("isCopDebugOpen", "true");
            QKStorageManager::setStorage("copDebugCityId", "310");
            QKStorageManager::setStorage("copDebugTemplateId", c.templateId);
        }
        auto r = QKCop::buildRequest();
        EXPECT_EQ(r.url, c.url);
        // Has to stop the test on a mismatch, since the lines below index the list up to position
        // 6.
        ASSERT_EQ(r.params.size(), c.params);
        EXPECT_EQ(r.params[0], (std::pair<std::string, std::string>{"platform", "1"}));
        EXPECT_EQ(r.params[1].second, "g");
        EXPECT_EQ(r.params[2].second, "v");
        EXPECT_EQ(r.params[3].second, "q");
        EXPECT_EQ(r.params[4].first, "uid");
        EXPECT_EQ(r.params[4].second, QKSDK::Tools::QKUserDevice::uuid());
        if (c.debug) {
            EXPECT_EQ(r.params[5], (std::pair<std::string, std::string>{"carrierid", "0"}));
            EXPECT_EQ(r.params[6], (std::pair<std::string, std::string>{"zoneid", "310"}));
        }
    }
}

TEST_F(QKConfigTest, AuthoredConfigurationHasItsKeys) {
    useAuthoredAssets();
    EXPECT_FALSE(QKConfig::getStringValue("s_sdk_module_list", "").empty());
    // The default passed is 0 and the expected value 1, so a missing key cannot pass by falling
    // back.
    EXPECT_EQ(QKConfig::getIntValue("i_sdk_log_mode", 0), 1);
    EXPECT_FALSE(QKConfig::getStringValue("s_prj_id", "").empty());
    EXPECT_TRUE(QKConfig::GetJsonData("t_sdk_cop_default_cop").value_or(nullptr).is_object());
    auto info = QKConfig::ReadBuildInfo();
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->empty());
}

// No configuration is written here. The missing cConfig is logged as an error and the missing
// build information only as a warning; in both cases the callers get a default or an empty result.
TEST_F(QKConfigTest, MissingConfigurationGivesDefaults) {
    kestle::LogCapture log;
    EXPECT_EQ(QKConfig::getIntValue("i_sdk_log_mode", 1), 1);
    EXPECT_EQ(QKConfig::localJsonString(), "{}");
    EXPECT_TRUE(log.contains("Readjson 找不到cConfig文件", kestle::LogLevel::Error));
    EXPECT_FALSE(QKConfig::ReadBuildInfo());
    EXPECT_TRUE(log.contains("找不到qk_build_info文件.", kestle::LogLevel::Warning));
}

} // namespace
