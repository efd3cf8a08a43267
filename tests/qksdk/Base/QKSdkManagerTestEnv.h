// Fixture for the SDK manager: the in-process SDK reached through the middleware and
// the native bridge, as the game reaches it, with the remote configuration switched
// off (no network) unless a test says otherwise, and every reply the game would get
// collected in `replies`.
#pragma once
#include "qksdk/Base/Ad/QKAdvManagerHost.h"
#include "qksdk/Base/QKSdkManager.h"
#include "qksdk/Modules/QKModuleHost.h"
#include "qksdk/Modules/QKModuleRegistry.h"
#include "qksdk/Reflecter/NativeBridge.h"
#include "qksdk/Reflecter/QKSdkMiddleware.h"
#include "qksdk/Statis/QKStatisManager.h"

#include "tests/qksdk/Base/QKSdkTestEnv.h"

#include <string>
#include <vector>

namespace sdktest {

using Json = nlohmann::ordered_json;

class ManagerTest : public SdkTest {
protected:
    std::vector<std::string> replies;
    bool started = false;
    int startResults = 0;

    void SetUp() override {
        SdkTest::SetUp();
        resetManager();
        QKSDK::Statis::QKStatisManager::statisticsHost = "http://127.0.0.1:9";
        QKSDK::Reflecter::QKSdkMiddleware::resetForTest(std::make_shared<QKSDK::Reflecter::NativeBridge>());
        QKSDK::Reflecter::QKSdkMiddleware::respone([this](const std::string& json) { replies.push_back(json); });
    }
    void TearDown() override {
        QKSDK::Reflecter::QKSdkMiddleware::resetForTest();
        resetManager();
        SdkTest::TearDown();
    }
    static void resetManager() {
        QKSDK::Base::QKSdkManager::resetForTests();
        QKSDK::Base::QKModuleRegistry::reset();
        QKSDK::Statis::QKStatisManager::resetForTests();
        QKSDK::Statis::QKStatisManager::statisticsHost = "https://tallisor.qksdk.example";
    }

    // A local configuration with the remote configuration off; `extra` members win.
    void configure(const std::string& moduleList, const Json& extra = Json::object()) {
        Json c = {{"s_sdk_module_list", moduleList}, {"s_common_close_cop", true}, {"s_prj_id", "prj7"}};
        for (auto it = extra.begin(); it != extra.end(); ++it) c[it.key()] = it.value();
        writeLocalConfig(c);
    }
    // Starts the SDK the way the game does.
    void start() {
        QKSDK::Reflecter::QKSdkMiddleware::initSDK([this](bool ok) {
            started = ok;
            ++startResults;
        });
    }
    void send(const std::string& cmd, const Json& data = Json::object()) {
        Json r = {{"cmd", cmd}, {"data", data}};
        QKSDK::Reflecter::QKSdkMiddleware::request(r.dump());
    }
    void handshake() {
        send("/c/setVersion");
        frames(7); // past the next 0.1 s flush
    }
    static QKSDK::Base::QKSdkManager& manager() { return QKSDK::Base::QKSdkManager::Instance(); }

    // Replies whose command is `cmd`, parsed.
    std::vector<Json> repliesTo(const std::string& cmd) const {
        std::vector<Json> out;
        for (const auto& r : replies) {
            Json j = Json::parse(r);
            if (j["cmd"] == cmd) out.push_back(j["data"]);
        }
        return out;
    }
    std::vector<std::string> replyCommands() const {
        std::vector<std::string> out;
        for (const auto& r : replies) out.push_back(Json::parse(r)["cmd"].get<std::string>());
        return out;
    }
    std::vector<std::string> loadedModules() const {
        std::vector<std::string> out;
        for (const auto& m : manager().moduleObjectCache) out.push_back(m->className());
        return out;
    }
};

} // namespace sdktest
