// Fixture of the start-up tests: a fresh engine on the fixed clock, the real first scene
// and the packed bundles of assets/, and a channel behind the in-process bridge that
// answers the handshake (or stays silent) and records every command.
//
//   TEST_F(BootTest, ...) {
//       boot();                               // loads "First", runs until SceneMain
//       EXPECT_TRUE(SceneMain::entered);
//   }
#pragma once
#include "startup/Main.h"
#include "startup/StartupReset.h"
#include "startup/PreloadAllResource.h"
#include "startup/SceneMain.h"
#include "startup/SceneSplash.h"
#include "startup/StartupTimeouts.h"
#include "ui/panels/PrivacyConsent.h"
#include "ui/panels/ViewTipItem.h"

#include "framework/config/CfgLoader.h"
#include "framework/config/cop_db.h"
#include "framework/config/db.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/mgrSound.h"
#include "framework/pool/Pool.h"
#include "framework/record/FileRecord.h"
#include "framework/res/AssetBundleManager.h"
#include "framework/res/QKWebRequest.h"
#include "framework/res/ResLoader.h"
#include "framework/res/mgrDownload.h"
#include "framework/view/Director.h"
#include "framework/view/ExportViewTool.h"
#include "framework/view/PanelBase.h"
#include "framework/view/ViewBase.h"
#include "framework/view/ViewServiceHooks.h"
#include "platform/kestle/Json.h"
#include "platform/kestle/Scene.h"
#include "platform/wexa/Factory.h"
#include "platform/wexa/Package.h"
#include "platform/wexa/Root.h"
#include "progress/ProgressPanels.h"
#include "progress/guide/mgrGuide.h"
#include "progress/mgrGame.h"
#include "progress/sign/mgrInviteReward.h"
#include "progress/sign/mgrSign.h"
#include "progress/video/mgrVideoRecorder.h"
#include "qksdk/Reflecter/NativeBridge.h"
#include "qksdk/Reflecter/QKSdkHosts.h"
#include "qksdk/Reflecter/QKSdkMiddleware.h"
#include "services/adv/mgrAdv.h"
#include "services/channel/ChannelAlert.h"
#include "services/channel/mgrSdk.h"
#include "services/sdk/SdkBridge.h"
#include "services/statistics/GameStatistics.h"

#include "tests/support/EngineTest.h"
#include "tests/support/ScriptedChannel.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace boot_test {

using kestle::Json;

// The channel SDK as the in-process bridge sees it, answering by itself: the base
// channel information and "/c/setVersion" get their replies at the next frame. Silent
// (answering false), it answers nothing. Every command is recorded.
struct BootChannel : hole::test::ScriptedChannel {
    bool answering = true;
    std::string gameName = "Hole";
    Json cop = Json::object(); // the remote configuration the channel information carries

    void JsonAPI(const std::string& s) override {
        ScriptedChannel::JsonAPI(s);
        if (!answering) return;
        const std::string cmd = sent.back().value("cmd", "");
        if (cmd == "/c/getBaseChannelInfo")
            later("/c/getBaseChannelInfoResult", {{"gameName", gameName}, {"isStartGameByTouch", false}});
        else if (cmd == "/c/setVersion")
            later("/c/channelInfoResult", {{"isThirdExit", true}, {"appName", "Demo"}, {"uuid", "u-1"}, {"copInfo", cop.dump()}});
    }
    void later(const std::string& cmd, Json data) {
        kestle::Engine::current()->post([this, cmd, data] { reply(cmd, data); });
    }
};

using Messages = hole::test::BusMessages;

inline void resetProcess() { resetStartupState(); }

class BootTest : public hole::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        resetProcess();
        installChannel();
    }
    void TearDown() override {
        EngineTest::TearDown();
        resetProcess();
        QKSDK::Reflecter::QKSdkMiddleware::resetForTest();
        QKSDK::Reflecter::QKSdkHosts::reset();
    }
    void installChannel() {
        auto old = channel;
        channel = std::make_shared<BootChannel>();
        if (old) {
            channel->answering = old->answering;
            channel->cop = old->cop;
        }
        QKSDK::Reflecter::QKSdkHosts::setCore(channel);
        QKSDK::Reflecter::QKSdkMiddleware::resetForTest(std::make_shared<QKSDK::Reflecter::NativeBridge>());
    }
    // A new process on the same data folder: fresh engine and statics, same channel kind.
    void restartProcess() {
        restartEngine();
        resetProcess();
        installChannel();
    }
    // Loads the first scene and runs until the main scene has been entered and its wait
    // panel has gone (at most `maxFrames`); true when it got there.
    bool boot(int maxFrames = 1200) {
        if (!kestle::SceneManager::loadScene("Assets/Game/scenes/First.kestle")) return false;
        for (int i = 0; i < maxFrames; ++i) {
            step();
            if (SceneMain::entered && !Director::isSceneOpening()) {
                runFrames(60); // the wait panel fades out; the save record writes
                return true;
            }
        }
        return false;
    }

    std::shared_ptr<BootChannel> channel;
};

} // namespace boot_test
