// The demo channel module behind the game's command road, for the main game panel's
// tests: the game's commands (mgrSdk -> SdkBridge -> the middleware -> the in-process
// bridge) are recorded at the core and handed to the demo module on the SDK's event
// bus; its replies go back to the game's parser and are recorded too.
//
//   DemoChannelTap demo;          // installs itself; uninstalls when it goes
//   mgrSdk::share("none");
//   EXPECT_EQ(demo.last("/c/openShare")["userData"], "none");
#pragma once
#include "services/sdk/SdkBridge.h"

#include "platform/kestle/Json.h"
#include "qksdk/Event/QKSDKEventDispatcher.h"
#include "qksdk/Modules/QKModuleHost.h"
#include "qksdk/Modules/QKModuleRegistry.h"
#include "qksdk/Reflecter/NativeBridge.h"
#include "qksdk/Reflecter/QKSdkHosts.h"
#include "qksdk/Reflecter/QKSdkMiddleware.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace hud_test {

class DemoChannelTap {
public:
    using Json = kestle::Json;

    struct Core : QKSDK::Reflecter::QKSdkCoreHost, QKSDK::Base::QKModuleHost {
        QKSDK::Reflecter::TextCallback res;
        std::vector<Json> sent;
        std::vector<std::string> replyPaths;

        void Init(QKSDK::Reflecter::BoolCallback cb, QKSDK::Reflecter::TextCallback r) override {
            res = std::move(r);
            if (cb) cb(true);
        }
        void JsonAPI(const std::string& s) override {
            Json j = Json::parse(s);
            sent.push_back(j);
            QKSDK::Event::QKSDKEventDispatcher::getInstance().dispatchEvent(j.value("cmd", ""),
                                                                            j.contains("data") ? j["data"] : Json());
        }
        void SendMsgToGame(const std::string& path, const nlohmann::ordered_json& data, bool) override {
            replyPaths.push_back(path);
            Json env = Json::object();
            env["cmd"] = path;
            env["data"] = data;
            if (res) res(env.dump());
        }
    };

    DemoChannelTap() {
        QKSDK::Event::QKSDKEventDispatcher::getInstance().reset();
        QKSDK::Reflecter::QKSdkHosts::setCore(core);
        QKSDK::Base::QKModuleHost::setCurrent(core);
        module = QKSDK::Base::QKModuleRegistry::create("QKModuleDemo");
        EXPECT_TRUE(module) << "no demo module";
        QKSDK::Reflecter::QKSdkMiddleware::resetForTest(std::make_shared<QKSDK::Reflecter::NativeBridge>());
        SdkBridge::init();
    }
    ~DemoChannelTap() {
        SdkBridge::resetForTest();
        QKSDK::Reflecter::QKSdkMiddleware::resetForTest();
        module.reset();
        QKSDK::Base::QKModuleHost::setCurrent(nullptr);
        QKSDK::Reflecter::QKSdkHosts::reset();
        QKSDK::Event::QKSDKEventDispatcher::getInstance().reset();
    }
    DemoChannelTap(const DemoChannelTap&) = delete;
    DemoChannelTap& operator=(const DemoChannelTap&) = delete;

    std::vector<Json> sentOf(const std::string& cmd) const {
        std::vector<Json> out;
        for (const auto& s : core->sent)
            if (s.value("cmd", "") == cmd) out.push_back(s.contains("data") ? s["data"] : Json());
        return out;
    }
    size_t count(const std::string& cmd) const { return sentOf(cmd).size(); }
    Json last(const std::string& cmd) const {
        auto all = sentOf(cmd);
        EXPECT_FALSE(all.empty()) << "no command " << cmd << " was sent";
        return all.empty() ? Json() : all.back();
    }
    std::vector<std::string> commands() const {
        std::vector<std::string> out;
        for (const auto& s : core->sent) out.push_back(s.value("cmd", ""));
        return out;
    }
    void clear() {
        core->sent.clear();
        core->replyPaths.clear();
    }

    std::shared_ptr<Core> core = std::make_shared<Core>();
    std::shared_ptr<QKSDK::Base::QKModuleBase> module;
};

} // namespace hud_test
