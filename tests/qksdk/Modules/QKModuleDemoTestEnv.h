// Fixture of the demo channel tests: the module created as the SDK manager creates it,
// its replies recorded by a stand-in host, the wall clock fixed (2026-03-02 10:00 UTC)
// and the SDK windows reset, so dialogs can be pressed through QKUiDriver.
#pragma once
#include "tests/qksdk/Base/QKSdkTestEnv.h"
#include "tests/qksdk/Modules/QKModuleTestHost.h"

#include "platform/kestle/Clock.h"
#include "qksdk/Event/QKSDKEventDispatcher.h"
#include "qksdk/Modules/QKModuleDemo.h"
#include "qksdk/Modules/QKModuleRegistry.h"
#include "qksdk/UI/QKUiDriver.h"
#include "qksdk/UI/QKUiManager.h"

namespace sdktest {

class DemoTest : public SdkTest {
protected:
    using Demo = QKSDK::Modules::QKModuleDemo::QKModuleDemo;
    static constexpr int64_t kNowMs = 1772445600000; // 2026-03-02 10:00 UTC

    std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>();
    kestle::LogCapture logs;
    std::shared_ptr<QKSDK::Base::QKModuleBase> module;

    void SetUp() override {
        SdkTest::SetUp();
        kestle::Clock::setFixedUnixSeconds(kNowMs / 1000);
        kestle::Screen::setSize(1080, 1920);
        QKSDK::UI::QKUiManager::Reset();
        QKSDK::Base::QKModuleHost::setCurrent(host);
    }
    void TearDown() override {
        QKSDK::UI::QKUiManager::Reset();
        module.reset();
        QKSDK::Base::QKModuleHost::setCurrent(nullptr);
        kestle::Clock::useSystem();
        kestle::Screen::reset();
        SdkTest::TearDown();
    }
    // Creates the module (after the test has written its configuration).
    Demo& create() {
        module = QKSDK::Base::QKModuleRegistry::create("QKModuleDemo");
        EXPECT_TRUE(module);
        return static_cast<Demo&>(*module);
    }
    Demo& demo() { return static_cast<Demo&>(*module); }
    // Dispatches one command and gives the replies it caused.
    std::vector<RecordingHost::Reply> ask(const std::string& cmd, const nlohmann::ordered_json& data = nullptr) {
        host->replies.clear();
        EXPECT_TRUE(QKSDK::Event::QKSDKEventDispatcher::getInstance().dispatchEvent(cmd, data)) << cmd;
        return host->replies;
    }
    // The single reply of a command as "path data-text".
    std::string askText(const std::string& cmd, const std::string& dataJson) {
        auto r = ask(cmd, nlohmann::ordered_json::parse(dataJson));
        EXPECT_EQ(r.size(), 1u) << cmd;
        if (r.size() != 1) return {};
        return r[0].path + " " + r[0].data.dump();
    }
};

} // namespace sdktest
