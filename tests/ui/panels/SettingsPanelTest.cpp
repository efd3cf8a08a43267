// The settings panel: the switches shown by channel support and what they store, the
// volume sliders, the redeem code's road through the demo channel (the code arrives as
// typed, whatever characters it holds), the hidden developer entry (builds with the
// developer tools only) and the close roads.
#include "tests/ui/hud/DemoChannelTap.h"
#include "tests/ui/panels/GamePanelsFixture.h"

#include "ui/panels/PanelSetting.h"

#include "framework/config/cop_db.h"
#include "framework/event/BASE_MSG.h"
#include "framework/mgrSound.h"
#include "framework/record/FileRecord.h"
#include "platform/kestle/GameObject.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Controller.h"
#include "platform/wexa/InputSim.h"
#include "platform/wexa/Loader.h"
#include "platform/wexa/ProgressBar.h"
#include "platform/wexa/Text.h"
#include "progress/video/mgrVideoRecorder.h"
#include "services/channel/mgrSdk.h"

#include <memory>
#include <vector>

namespace panel_test {
namespace {

// Drives the settings panel by simulated clicks and typing and checks both what it shows and what
// it leaves behind in the save data, the file record and the message queue. SetUp clears the
// static recorder state before the configuration starts, and TearDown clears it again. Each test
// opens the panel through openSettings, which waits out the opening animation so that clicks meet
// a settled panel. The redeem tests also listen to the demo channel, which shows the exact command
// sent, or that none was.
class SettingsPanelTest : public GamePanelsTest {
protected:
    void SetUp() override {
        GamePanelsTest::SetUp();
        mgrVideoRecorder::resetStatics();
        // The coin starts at 0, so a later amount is what the code paid, and {0} in the name is
        // filled with the count: 1000 gives 金币x1000.
        Json c = {{"item_db", {{"2", {{"id", "2"}, {"initCount", 0}, {"name", "金币x{0}"}}}}}};
        start(c);
    }
    void TearDown() override {
        mgrVideoRecorder::resetStatics();
        GamePanelsTest::TearDown();
    }
    std::shared_ptr<PanelSetting> openSettings() {
        auto p = openLoaded<PanelSetting>();
        runFrames(30); // past the opening animation
        return p;
    }
};

TEST_F(SettingsPanelTest, SwitchesShowWhereTheChannelSupportsThemAndStoreTheirState) {
    struct Case {
        bool vibrate, record;
    };
    for (const Case& c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(std::to_string(c.vibrate) + std::to_string(c.record));
        db::cop_db::isSupportVibrate = c.vibrate;
        db::cop_db::isSupportRecordShare = c.record;
        // The player's choice is set to on, so an off reading below can come only from the missing
        // channel support.
        mgrGame::currSaveInfo.bVibrate = true;
        auto p = openSettings();
        // On these controllers page 0 stands for supported or on, and page 1 for unsupported or
        // off.
        EXPECT_EQ(p->showShockCopCtrl->selectedIndex(), c.vibrate ? 0 : 1);
        EXPECT_EQ(p->videoRecordCopCtrl->selectedIndex(), c.record ? 0 : 1);
        EXPECT_EQ(p->buttonSwitchShock->shown(), c.vibrate);
        EXPECT_EQ(p->buttonSwithchVideo->shown(), c.record);
        // Without support the vibration reads off whatever the player chose.
        EXPECT_EQ(p->vibrateCtrl->selectedIndex(), c.vibrate ? 0 : 1);
        p->close(true);
    }

    db::cop_db::isSupportVibrate = true;
    db::cop_db::isSupportRecordShare = true;
    auto p = openSettings();
    ASSERT_TRUE(wexa::input::click(*p->buttonSwitchShock));
    EXPECT_FALSE(mgrGame::currSaveInfo.bVibrate);
    EXPECT_EQ(p->vibrateCtrl->selectedIndex(), 1);
    runFrames(20);
    ASSERT_TRUE(wexa::input::click(*p->buttonSwitchShock));
    EXPECT_TRUE(mgrGame::currSaveInfo.bVibrate);
    EXPECT_EQ(p->vibrateCtrl->selectedIndex(), 0);

    // Must be listening before the click, or the message could not be counted.
    Messages changed({BASE_MSG::VIDEO_RECORDER_STATUS_CHANGED});
    // The recorder was reset in SetUp, so the player's own switch starts off, on page 1.
    EXPECT_EQ(p->videoRecordUsrCtrl->selectedIndex(), 1);
    ASSERT_TRUE(wexa::input::click(*p->buttonSwithchVideo));
    EXPECT_TRUE(mgrVideoRecorder::getUserOpenVideoRecord());
    EXPECT_EQ(FileRecord::getData(mgrVideoRecorder::RECORD_VIDEO_KEY), "1");
    EXPECT_EQ(p->videoRecordUsrCtrl->selectedIndex(), 0);
    EXPECT_EQ(changed.count(BASE_MSG::VIDEO_RECORDER_STATUS_CHANGED), 0u) << "delivered at the next pump";
    runFrames(2);
    EXPECT_EQ(changed.count(BASE_MSG::VIDEO_RECORDER_STATUS_CHANGED), 1u);
}

TEST_F(SettingsPanelTest, SlidersShowTheVolumesFromZeroToOne) {
    auto p = openSettings();
    ASSERT_NE(p->sliderMusic, nullptr);
    EXPECT_EQ(p->sliderMusic->max(), 1);
    // No audio source yet: the volumes read 1 and a change has no effect.
    EXPECT_EQ(p->sliderMusic->value(), 1);
    EXPECT_EQ(p->sliderSound->value(), 1);
    p->sliderMusic->setValue(0.25);
    // The handler is called directly after the value is set in code; the volume still reads 1.0
    // and not 0.25.
    p->onMusicChanged();
    EXPECT_EQ(mgrSound::musicVolume(), 1.0f);
}

TEST_F(SettingsPanelTest, ARedeemCodeGoesThroughTheDemoChannelAsTypedAndItsItemsAreShown) {
    // Created before anything is sent, so it sees every command of the test.
    hud_test::DemoChannelTap demo;
    // The channel component has to exist and get a frame before the panel sends its code through
    // it.
    kestle::GameObject::create("ChannelServices")->addComponent<mgrSdk>();
    runFrames(1);
    Messages tips({BASE_MSG::UI_SHOW_TIP});
    auto p = openSettings();
    // Holds quotes, a backslash, a line break and a piece that looks like a second command. If it
    // were pasted into the message without escaping, the JSON would break or an exitGame command
    // would appear, which the count of 0 below rules out.
    const std::string code = "a\"b\\c},{\"cmd\":\"/c/exitGame\"}\n兑换";
    p->editExchange->typeText(code);
    ASSERT_TRUE(wexa::input::click(*p->buttonExchange));
    ASSERT_EQ(demo.count("/c/useCdkey"), 1u);
    EXPECT_EQ(demo.last("/c/useCdkey")["cdkStr"], code);
    EXPECT_EQ(demo.count("/c/exitGame"), 0u);
    // Stops as soon as the answer has closed the panel; the limit of 60 steps keeps a lost answer
    // from hanging the test.
    for (int i = 0; i < 60 && !p->isClosed(); ++i) step();
    // The order matters: first the success tip, then one for the item received.
    EXPECT_EQ(tips.texts(), (std::vector<std::string>{"兑换码兑换成功！", "金币x1000"}));
    EXPECT_EQ(amount("2"), 1000);
    EXPECT_TRUE(p->isClosed());
    EXPECT_FALSE(log().contains(code)) << "the code is not logged in the clear";
}

TEST_F(SettingsPanelTest, AnEmptyCodeIsRefusedWithATipAndNothingIsSent) {
    hud_test::DemoChannelTap demo;
    Messages tips({BASE_MSG::UI_SHOW_TIP});
    auto p = openSettings();
    ASSERT_TRUE(wexa::input::click(*p->buttonExchange));
    // Read straight after the click with no frame between, so the tip is sent at once, unlike the
    // recorder message above.
    EXPECT_EQ(tips.texts(), std::vector<std::string>{"请输入兑换码!"});
    EXPECT_EQ(demo.count("/c/useCdkey"), 0u);
    EXPECT_FALSE(p->isClosed());
}

TEST_F(SettingsPanelTest, TheHiddenNodeOpensTheDeveloperPanelOnlyInDeveloperBuilds) {
    std::vector<std::string> opened;
    // Records the request under the developer panel's name and builds no view.
    ProgressPanels::registerPanel("DebugMain", [&](std::any) { opened.push_back("DebugMain"); });
    auto p = openSettings();
    // Starts at 1, so it makes one tap fewer than DEBUG_TAPS; the single click after the checks is
    // the one that completes the count.
    for (int i = 1; i < PanelSetting::DEBUG_TAPS; ++i) wexa::input::click(*p->debugNode);
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(p->isClosed());
    wexa::input::click(*p->debugNode);
#if HOLE_DEBUG_TOOLS
    EXPECT_EQ(opened, std::vector<std::string>{"DebugMain"});
    runFrames(30);
    EXPECT_TRUE(p->isClosed());
#else
    // A further full run of taps, twice DEBUG_TAPS in all, so a count that merely started late
    // would show up too.
    for (int i = 0; i < PanelSetting::DEBUG_TAPS; ++i) wexa::input::click(*p->debugNode);
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(p->isClosed());
#endif
}

TEST_F(SettingsPanelTest, CloseAnimatesAndTheStageMessageClosesAtOnce) {
    auto p = openSettings();
    ASSERT_TRUE(wexa::input::click(*p->buttonClose));
    EXPECT_FALSE(p->isClosed()) << "closing animates";
    runFrames(30);
    EXPECT_TRUE(p->isClosed());

    auto q = openSettings();
    // Delivered inside the call, and the panel must be closed when it returns, with no frames for
    // an animation as the close button needs.
    QKEventDispatcher::DispatchEventImm("MSG_DESTROY_STAGE_BASE", std::any());
    EXPECT_TRUE(q->isClosed());
}

} // namespace
} // namespace panel_test
