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

#include "tests/support/ScriptedChannel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace hud_test {

class DemoChannelTap {
public:
    using Json = kestle::Json;

    // Records every command (ScriptedChannel) and hands it to the demo module; the
    // module's replies go back to the game.
    struct Core : hole::test::ScriptedChannel, QKSDK::Base::QKModuleHost {
        std::vector<std::string> replyPaths;

        void JsonAPI(const std::string& s) override {
            ScriptedChannel::JsonAPI(s);
            const Json j = sent.back(); // a copy: the module may make the game send more
            QKSDK::Event::QKSDKEventDispatcher::getInstance().dispatchEvent(j.value("cmd", ""),
                                                                            j.contains("data") ? j["data"] : Json());
        }
        void SendMsgToGame(const std::string& path, const nlohmann::ordered_json& data, bool) override {
            replyPaths.push_back(path);
            if (res) reply(path, data);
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

    std::vector<Json> sentOf(const std::string& cmd) const { return core->sentOf(cmd); }
    size_t count(const std::string& cmd) const { return core->count(cmd); }
    Json last(const std::string& cmd) const { return core->last(cmd); }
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
