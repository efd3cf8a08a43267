// Fixture for the SDK's ad system: the in-process SDK started through the middleware
// and the native bridge with the scripted test channel (QKModuleAdvTest) loaded, a show
// list set as the remote configuration, and every "advInfo" statistics report kept in
// `reports` (values after the type name joined by "|").
#pragma once
#include "platform/kestle/Clock.h"
#include "qksdk/Base/Ad/QKAdvManager.h"
#include "qksdk/Base/Ad/QKAdvStatisReport.h"
#include "qksdk/Base/QKCop.h"
#include "qksdk/Modules/QKModuleAdvTest/QKAdvTestObject.h"
#include "qksdk/Modules/QKModuleAdvTest/QKModuleAdvTest.h"

#include "tests/qksdk/Base/QKSdkManagerTestEnv.h"

#include <string>
#include <vector>

namespace adtest {

using sdktest::Json;
using QKSDK::Modules::QKModuleAdvTest::QKAdvTestObject;
using QKSDK::Modules::QKModuleAdvTest::Step;

class AdSdkTest : public sdktest::ManagerTest {
protected:
    std::vector<std::string> reports;
    kestle::LogCapture logs;

    static constexpr int64_t kFixedUtc = 1772445600; // 2026-03-02 10:00:00 UTC, a Monday

    void SetUp() override {
        kestle::Clock::setFixedUnixSeconds(kFixedUtc);
        kestle::Clock::setUtcOffset(8 * 3600);
        ManagerTest::SetUp();
        QKAdvTestObject::reset();
        QKSDK::Modules::QKModuleAdvTest::QKModuleAdvTest::registerClasses();
        QKSDK::Base::Ad::QKAdvStatisReport::observer = [this](const std::vector<std::string>& v) {
            std::string line;
            for (size_t i = 1; i < v.size(); ++i) line += (i > 1 ? "|" : "") + v[i];
            reports.push_back(line);
        };
    }
    void TearDown() override {
        QKAdvTestObject::reset();
        QKSDK::Modules::QKModuleAdvTest::QKAdvTestBase::configureAtStart = true;
        ManagerTest::TearDown();
        kestle::Clock::useSystem();
    }

    // Starts the SDK with the test channel, shakes hands and sets the show list.
    void startWith(const std::string& showList, const Json& config = Json::object(),
                   const std::string& modules = "QKModuleAdvTest") {
        configure(modules, config);
        start();
        handshake();
        setShowList(showList);
    }
    void setShowList(const std::string& showList) {
        Json cop = Json::object();
        if (!showList.empty()) cop["o_sdk_adv_show_list"] = Json::parse(showList);
        QKSDK::Base::QKCop::Instance().serviceJsonData(cop);
        frames(7);
        replies.clear();
        reports.clear();
    }
    void open(const std::string& advId, Json data = Json::object()) {
        data["advId"] = advId;
        send("/c/openAdv", data);
    }
    // Replies sent since the last call, as the exact texts the game receives.
    std::vector<std::string> takeReplies() {
        frames(7); // past the 0.1 s flush
        auto out = replies;
        replies.clear();
        return out;
    }
    static QKSDK::Base::Ad::QKAdvManager& ads() { return QKSDK::Base::Ad::QKAdvManager::Instance(); }
    static std::shared_ptr<QKAdvTestObject> object(const std::string& arg) { return QKAdvTestObject::find(arg); }
};

// The texts of "/c/openAdvResult" and "/c/rewardAdvResult" as the SDK writes them.
inline std::string openFailText(const std::string& advId, const std::string& errs, const std::string& tag = "",
                                const std::string& userData = "") {
    Json msg = Json::parse(errs);
    Json d = {{"code", 0}, {"msg", msg.dump()}, {"advId", advId}, {"tag", tag.empty() ? advId : tag}, {"userData", userData}};
    return Json{{"cmd", "/c/openAdvResult"}, {"data", d}}.dump();
}
inline std::vector<std::string> successTexts(const std::string& advId, int count, const std::string& type = "",
                                             const std::string& rewardType = "") {
    Json open = {{"code", 1},        {"msg", "成功"},          {"advId", advId},          {"tag", advId},
                 {"userData", ""},   {"type", type},         {"rewardType", rewardType}, {"actualShowCount", count}};
    Json reward = {{"code", 1}, {"msg", "成功"}, {"advId", advId}, {"tag", advId}, {"actualShowCount", count}, {"userData", ""}};
    return {Json{{"cmd", "/c/openAdvResult"}, {"data", open}}.dump(),
            Json{{"cmd", "/c/rewardAdvResult"}, {"data", reward}}.dump()};
}

} // namespace adtest
