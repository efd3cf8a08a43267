// Fixture of the channel-service tests: a fresh engine with the game's real command road
// (mgrSdk -> SdkBridge -> QKSdkMiddleware -> the in-process bridge) ending at a
// scripted channel that records every command and answers when the test says so.
// Header-only so the video-recorder tests (another test binary) share it.
//
//   TEST_F(ChannelTest, ...) {
//       mgrSdk::share("none");
//       EXPECT_EQ(channel->last("/c/openShare")["userData"], "none");
//       channel->reply("/c/shareResult", {{"code", 1}, {"userData", "none"}});
//   }
#pragma once
#include "services/channel/ChannelAlert.h"
#include "services/adv/mgrAdv.h"
#include "services/channel/mgrSdk.h"
#include "services/sdk/SdkBridge.h"

#include "framework/config/CfgLoader.h"
#include "framework/config/build_config.h"
#include "framework/config/cop_db.h"
#include "framework/config/db.h"
#include "framework/event/IEventListener.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/pool/Pool.h"
#include "framework/record/FileRecord.h"
#include "framework/view/Director.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Json.h"
#include "platform/wexa/Package.h"
#include "progress/mItem.h"
#include "services/ProgressHooks.h"
#include "progress/video/mgrVideoRecorder.h"
#include "qksdk/Reflecter/NativeBridge.h"
#include "qksdk/Reflecter/QKSdkHosts.h"
#include "qksdk/Reflecter/QKSdkMiddleware.h"

#include "tests/services/channel/GameServicesReset.h"
#include "tests/support/EngineTest.h"
#include "tests/support/ScriptedChannel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <vector>

namespace channel_test {

using kestle::Json;

using ScriptedChannel = hole::test::ScriptedChannel;
using Messages = hole::test::BusMessages;

// Ids 1, 2 and 820 are the ones the tests grant; 999 is left out on purpose, so a reply naming it
// must be refused as unknown.
inline const char* kItemConfig = R"({
  "item_db": {
    "1": {"id": "1", "initCount": 10, "type": 1},
    "2": {"id": "2", "initCount": 0, "type": 1},
    "820": {"id": "820", "initCount": 1}
  }
})";

// The services keep their state in statics, so the world is reset both before and after each test.
// Take amounts before acting and compare differences, as the bag already holds the initial counts.
class ChannelTest : public hole::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        resetWorld();
        // If the config does not decode, the fatal assertion ends SetUp and gtest skips the test
        // body, so no test runs against an empty table pointer.
        auto result = CfgLoader::decode(kItemConfig);
        ASSERT_TRUE(result.tables);
        db::_allDbs = result.tables;

        channel = std::make_shared<ScriptedChannel>();
        // The scripted channel is in place as core host before the middleware and SdkBridge are
        // set up, so every later command ends at it.
        QKSDK::Reflecter::QKSdkHosts::setCore(channel);
        QKSDK::Reflecter::QKSdkMiddleware::resetForTest(std::make_shared<QKSDK::Reflecter::NativeBridge>());
        SdkBridge::init();

        main = kestle::GameObject::create("Main");
        main->addComponent<mgrSdk>();
        main->addComponent<mItem>();
        runFrames(1); // the bag loads in its start
        // Listening starts after the first frame, so a tip shown while the components start is not
        // counted by toasts().
        tips = std::make_unique<Messages>(std::vector<std::string>{"UI_SHOW_TIP"});
    }
    void TearDown() override {
        // The recorder goes first, while the event bus it listens on has not yet been reset.
        tips.reset();
        EngineTest::TearDown();
        resetWorld();
        QKSDK::Reflecter::QKSdkMiddleware::resetForTest();
        QKSDK::Reflecter::QKSdkHosts::reset();
    }

    // Adds what resetGameServices leaves alone: the debug flag, the dialog hook and the Director.
    // Tests may therefore set DEBUG_MODE or a dialog and leave them set.
    static void resetWorld() {
        resetGameServices();
        build_config::DEBUG_MODE = false;
        channel_alert::setDialog(nullptr);
        Director::reset();
    }

    int amount(const std::string& itemId) { return mItem::Inst->getItemAmount(itemId, true); }
    // Returns the tips in arrival order. A tip whose payload is not exactly a std::string throws
    // std::bad_any_cast and fails the test.
    std::vector<std::string> toasts() const {
        std::vector<std::string> out;
        for (const auto& p : tips->payloads) out.push_back(std::any_cast<std::string>(p));
        return out;
    }
    // Finds the part anywhere in a line's text, whatever the line's level.
    bool logged(const std::string& part) {
        for (const auto& l : log().lines())
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }

    std::shared_ptr<ScriptedChannel> channel;
    kestle::GameObject* main = nullptr;
    std::unique_ptr<Messages> tips;
};

} // namespace channel_test
