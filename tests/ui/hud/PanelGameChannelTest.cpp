// The main game panel's chest and channel buttons: the channel commands each button
// sends through the demo channel, the chest clicks and the pulses of closed chests, the
// video button's three states, the follow and shortcut rules, and the settings button
// (with the developer panel only in builds with developer tools).
#include "tests/ui/hud/DemoChannelTap.h"
#include "tests/ui/hud/HudFixture.h"

#include "framework/config/cop_db.h"
#include "framework/record/FileRecord.h"
#include "platform/kestle/GameObject.h"
#include "progress/mItem.h"
#include "progress/video/mgrVideoRecorder.h"
#include "qksdk/Modules/QKModuleDemo.h"
#include "services/channel/mgrSdk.h"

#include "tests/support/ScriptedChannel.h"

#include <functional>
#include <memory>

namespace hud_test {
namespace {

using kestle::Json;
using Status = mgrVideoRecorder::RECORD_STATUS;

// The panels these buttons open by name, recorded by the fixture.
const char* const kChannelPanels[] = {"PanelChest",        "PanelSetting",      "PanelTryToPlay",
                                      "PanelLaunchReward", "PanelInviteReward", "DebugMain"};

// Checks the panel's buttons from both sides: what a click sends to the channel or opens, and how
// channel replies and game messages change what is shown. Commands are captured by the tap on the
// demo channel, while panel openings land in two parallel lists of names and contexts. Support
// flags and recorder state are static, so tests set them as needed and TearDown puts them back.
// Messages sent with DispatchEventImm are checked without running a frame, whereas replies from
// the demo channel need a few.
class PanelGameChannelTest : public HudTest {
protected:
    void SetUp() override {
        activePoints = {"chest_get_item"};
        HudTest::SetUp();
        mgrVideoRecorder::resetStatics();
        // Replaces each panel with a recorder that stores its name and context at the same index
        // and opens no real panel.
        for (const char* name : kChannelPanels)
            ProgressPanels::registerPanel(name, [this, name](std::any ctx) {
                opened.push_back(name);
                contexts.push_back(std::move(ctx));
            });
        // The tap is in place before mgrSdk is added, and the frame that follows lets the new
        // component start before a test opens the game.
        demo = std::make_unique<DemoChannelTap>();
        // The game's reply parsers, registered when mgrSdk starts.
        kestle::GameObject::create("ChannelServices")->addComponent<mgrSdk>();
        frame();
    }
    // The panel goes first, while the channel and the recorder it uses still exist. The flags are
    // static and would otherwise carry over into the next test, where a button might be shown or
    // send a command unexpectedly.
    void TearDown() override {
        if (panel) panel->Dispose();
        panel.reset();
        demo.reset();
        mgrVideoRecorder::resetStatics();
        db::cop_db::isSupportHeadlineImRank = false;
        db::cop_db::isSupportFollowOfficialAccount = false;
        db::cop_db::isSupportInstallShortcut = false;
        db::cop_db::isSupportRecordShare = false;
        db::cop_db::b_click_setting_show_debug = 0;
        HudTest::TearDown();
    }
    // Brings the item to exactly the given amount by adding or removing the difference: from 3 to
    // 1 it removes 2, and an equal amount changes nothing. A failed ASSERT here leaves only this
    // helper, not the calling test, though the test is still marked as failed.
    void setItem(const std::string& id, int amount) {
        const int have = mItem::Inst->getItemAmount(id);
        if (amount > have) mItem::Inst->addItem(id, amount - have, -1);
        else if (amount < have) mItem::Inst->subItem(id, have - amount, -1);
        ASSERT_EQ(mItem::Inst->getItemAmount(id), amount);
    }
    // Recording allowed by the channel and the player.
    static void allowRecording() {
        db::cop_db::isSupportRecordShare = true;
        mgrVideoRecorder::setUserOpenVideoRecord(true);
    }
    wexa::Node* videoChild(const char* name) { return panel->buttonVideoShare->getChild(name); }
    // Joins the names of all visible children, so two shown at once give a text such as
    // "start,videoing" and fail a comparison with a single name. With none visible the result is
    // empty.
    std::string shownVideoChild() {
        std::string shown;
        for (const char* n : {"start", "videoing", "publish"})
            if (videoChild(n) && videoChild(n)->visible()) shown += (shown.empty() ? "" : ",") + std::string(n);
        return shown;
    }

    std::unique_ptr<DemoChannelTap> demo;
};

TEST_F(PanelGameChannelTest, ChannelButtonsSendTheirCommandsThroughTheDemoChannel) {
    // Set before the game opens, since without this support the rank button sends nothing.
    db::cop_db::isSupportHeadlineImRank = true;
    openGame();
    // Drops the commands sent while the game was opening.
    demo->clear();
    struct Row {
        const char* button;
        std::function<wexa::Node*(PanelGame&)> node;
        const char* command;
        Json data; // null: no data is sent
    };
    const Row rows[] = {
        {"share", [](PanelGame& p) { return p.buttonShare; }, "/c/openShare", Json{{"userData", "none"}}},
        {"add desktop", [](PanelGame& p) { return p.buttonAddDesktop; }, "/c/installShortcut",
         Json{{"userData", "none"}}},
        {"privacy", [](PanelGame& p) { return p.buttonPrivacy; }, "/c/openAdvancedSetting", Json()},
        {"leisure", [](PanelGame& p) { return p.buttonLeisure; }, "/c/jumpLeisureSubject", Json::object()},
        {"follow", [](PanelGame& p) { return p.buttonDouyinFollow; }, "/c/followOfficialAccount",
         Json{{"userData", ""}}},
        {"rank", [](PanelGame& p) { return p.buttonRank; }, "/c/getHeadlineIMRankData",
         Json{{"rankType", "month"}, {"dataType", 0}, {"relationType", "default"}, {"suffix", ""},
              {"rankTitle", "排名"}, {"userData", "none"}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.button);
        demo->clear();
        // Through the node, as the player clicks: the generated binding calls the handler.
        r.node(*panel)->emit(wexa::EventType::Click);
        // The first command is the button's own (a reply may make the game ask more).
        ASSERT_FALSE(demo->commands().empty());
        EXPECT_EQ(demo->commands().front(), r.command);
        EXPECT_EQ(demo->count(r.command), 1u);
        // A row without data accepts either no data or an empty value. For the others only the
        // listed keys are compared, so additional keys in the sent data do not fail the test, and
        // the empty object of the leisure row compares none.
        Json sent = demo->last(r.command);
        if (r.data.is_null()) {
            EXPECT_TRUE(sent.is_null() || sent.empty()) << sent.dump();
            continue;
        }
        for (auto it = r.data.begin(); it != r.data.end(); ++it)
            EXPECT_EQ(sent[it.key()], it.value()) << it.key() << " in " << sent.dump();
        seconds(1.0f); // the click debounce
    }
}

// The rank support flag is left off here, the opposite of the test above. Clearing after the game
// has opened leaves just what the click sends, which must be nothing.
TEST_F(PanelGameChannelTest, RankButtonSendsNothingWithoutTheChannelsRankList) {
    openGame();
    demo->clear();
    panel->on_click_buttonRank();
    EXPECT_TRUE(demo->commands().empty());
}

TEST_F(PanelGameChannelTest, ChestClickOpensTheChestPanelOpenWhenReady) {
    openGame();
    struct Row {
        int chestId;
        const char* item;
        int amount;
        bool open; // the context's bOpen, and the button hidden
    };
    // Chests 1, 2 and 3 use items 803, 804 and 805. Holding at least one means ready, so an amount
    // of 3 opens just like 1, and 0 opens the panel with bOpen false and leaves the button in
    // place.
    const Row rows[] = {{2, "804", 1, true}, {2, "804", 0, false}, {1, "803", 3, true}, {3, "805", 0, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.chestId) + " with " + std::to_string(r.amount));
        setItem(r.item, r.amount);
        wexa::Button* const buttons[] = {panel->buttonSilverChest, panel->buttonGoldChest, panel->buttonDiamondChest};
        wexa::Button* button = buttons[r.chestId - 1];
        // Shown before each click, so a hidden button afterwards is the work of the click and not
        // left from the row before.
        button->setVisible(true);
        opened.clear();
        contexts.clear();
        if (r.chestId == 1) panel->on_click_buttonSilverChest();
        if (r.chestId == 2) panel->on_click_buttonGoldChest();
        if (r.chestId == 3) panel->on_click_buttonDiamondChest();
        ASSERT_EQ(opened, std::vector<std::string>{"PanelChest"});
        // The pointer form of any_cast gives null for a different type, so a wrong context fails
        // the ASSERT below instead of throwing.
        const auto* c = std::any_cast<PanelChestContext>(&contexts[0]);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->chestId, r.chestId);
        EXPECT_EQ(c->bOpen, r.open);
        EXPECT_EQ(button->visible(), !r.open);
    }
}

TEST_F(PanelGameChannelTest, AReadyChestHoldingMoreThanOneStillShowsItsButton) {
    openGame();
    struct Row {
        int amount;
        bool shown;
    };
    for (const Row r : {Row{0, false}, Row{1, true}, Row{2, true}, Row{5, true}}) {
        SCOPED_TRACE(r.amount);
        setItem("804", r.amount);
        // Called directly after the amount is set, so the result depends on the current amount
        // alone. The rows with 2 and 5 would fail if the check were for exactly one.
        panel->updateButtonState();
        EXPECT_EQ(panel->buttonGoldChest->visible(), r.shown);
    }
}

TEST_F(PanelGameChannelTest, ClosingAChestPanelUnopenedPulsesItsButtonOnce) {
    openGame();
    // Loops already running after opening are counted first, so later checks measure just the
    // pulse that this test adds.
    const int base = panel->runningLoopCount();
    panel->buttonDiamondChest->setVisible(false);
    QKEventDispatcher::DispatchEventImm("MSG_CLOSE_CHEST_DIALOG", 3);
    EXPECT_TRUE(panel->buttonDiamondChest->visible());
    ASSERT_TRUE(panel->seqLoopBtnDiamond);
    // Keeps its own reference to the first pulse, so it can still be asked whether it is active
    // after the panel has replaced it.
    tween::SequencePtr first = panel->seqLoopBtnDiamond;
    EXPECT_EQ(panel->runningLoopCount(), base + 1);
    // A second close keeps only the newest pulse running.
    QKEventDispatcher::DispatchEventImm("MSG_CLOSE_CHEST_DIALOG", 3);
    EXPECT_NE(panel->seqLoopBtnDiamond, first);
    EXPECT_FALSE(first->isActive());
    EXPECT_EQ(panel->runningLoopCount(), base + 1);
    // The pulse swings the scale between 0.9 and 1.1, then rests at 1 for a second.
    float lo = 2, hi = 0;
    for (int i = 0; i < 72; ++i) {
        frame();
        lo = std::min(lo, panel->buttonDiamondChest->scaleX());
        hi = std::max(hi, panel->buttonDiamondChest->scaleX());
    }
    EXPECT_NEAR(lo, 0.9f, 0.02f);
    EXPECT_NEAR(hi, 1.1f, 0.02f);
    // These frames fall into the rest, where the scale must be back at 1 and not stopped part way
    // through a swing.
    frames(30);
    EXPECT_NEAR(panel->buttonDiamondChest->scaleX(), 1.0f, 0.001f);
    // Ids outside 1..3 and payloads without an id change nothing.
    QKEventDispatcher::DispatchEventImm("MSG_CLOSE_CHEST_DIALOG", 4);
    // The text "3" is not an int, so it must be ignored even though it names a valid chest; a
    // third pulse or a restart must not raise the count.
    QKEventDispatcher::DispatchEventImm("MSG_CLOSE_CHEST_DIALOG", std::string("3"));
    EXPECT_EQ(panel->runningLoopCount(), base + 1);
    // The click stops the pulse.
    panel->on_click_buttonDiamondChest();
    EXPECT_FALSE(panel->seqLoopBtnDiamond);
    // The count returns to the starting value, so the click ended the pulse itself and did not
    // just drop the reference.
    EXPECT_EQ(panel->runningLoopCount(), base);
}

TEST_F(PanelGameChannelTest, ChestPulsesStopWhenThePanelIsDisposed) {
    openGame();
    QKEventDispatcher::DispatchEventImm("MSG_CLOSE_CHEST_DIALOG", 1);
    QKEventDispatcher::DispatchEventImm("MSG_CLOSE_CHEST_DIALOG", 2);
    // Copied before disposal, so the sequences can be examined once the panel has let go of them.
    tween::SequencePtr silver = panel->seqLoopBtnSilver, gold = panel->seqLoopBtnGold;
    ASSERT_TRUE(silver && gold);
    EXPECT_TRUE(silver->isActive() && gold->isActive());
    panel->Dispose();
    EXPECT_FALSE(silver->isActive());
    EXPECT_FALSE(gold->isActive());
    // Compared with 0 and not with a starting count: disposal ends every loop the panel counts,
    // including those that ran before the chest pulses.
    EXPECT_EQ(panel->runningLoopCount(), 0);
}

TEST_F(PanelGameChannelTest, ReceivedChestRewardHidesOnlyThatChest) {
    openGame();
    for (wexa::Button* b : {panel->buttonSilverChest, panel->buttonGoldChest, panel->buttonDiamondChest})
        b->setVisible(true);
    QKEventDispatcher::DispatchEventImm("MSG_RECEIVE_CHEST_REWARD", 2);
    // No chest has the number 7, so this message must leave all three buttons as they are.
    QKEventDispatcher::DispatchEventImm("MSG_RECEIVE_CHEST_REWARD", 7);
    EXPECT_TRUE(panel->buttonSilverChest->visible());
    EXPECT_FALSE(panel->buttonGoldChest->visible());
    EXPECT_TRUE(panel->buttonDiamondChest->visible());
}

TEST_F(PanelGameChannelTest, VideoButtonFollowsTheRecorder) {
    // Both permissions are given before the game opens, so the clicks below are not refused.
    allowRecording();
    openGame();
    hole::test::BusMessages tips({"UI_SHOW_TIP"});
    struct Row {
        const char* what;
        Status before;
        int recordedSeconds;
        Status after;
        const char* command; // sent to the channel, or ""
        bool shortToast;
        const char* shown;
    };
    // Five seconds is the shortest recording that can be shared: 5 sends the share command, while
    // 4 sends nothing and shows the toast. Both end in PRE_RECORD, ready for a new recording.
    const Row rows[] = {
        {"start", Status::PRE_RECORD, 0, Status::RECORDING, "/c/recorderGameVideo", false, "videoing"},
        {"stop", Status::RECORDING, 7, Status::RECORD_FINISH, "/c/recorderGameVideo", false, "publish"},
        {"share after 5 s", Status::RECORD_FINISH, 5, Status::PRE_RECORD, "/c/shareGameVideo", false, "start"},
        {"too short", Status::RECORD_FINISH, 4, Status::PRE_RECORD, "", true, "start"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Each row forces its own starting state, so no row depends on the one before. The
        // recording flag is set to agree with the status.
        mgrVideoRecorder::recordStatus = r.before;
        mgrVideoRecorder::isStartRecording = r.before == Status::RECORDING;
        mgrVideoRecorder::lastRecordVideoTime = r.recordedSeconds;
        demo->clear();
        tips.names.clear();
        tips.payloads.clear();
        panel->on_click_buttonVideoShare();
        EXPECT_EQ(mgrVideoRecorder::recordStatus, r.after);
        // The first character tells whether the row names a command; for a row without one, the
        // channel must have received nothing at all.
        if (*r.command) EXPECT_EQ(demo->count(r.command), 1u) << ::testing::PrintToString(demo->commands());
        else EXPECT_TRUE(demo->commands().empty()) << ::testing::PrintToString(demo->commands());
        if (r.shortToast) EXPECT_EQ(tips.texts(), std::vector<std::string>{"录屏时长不足5秒"});
        else EXPECT_TRUE(tips.texts().empty());
        EXPECT_EQ(shownVideoChild(), r.shown);
    }
}

TEST_F(PanelGameChannelTest, VideoStatusShowsOneChildAtATime) {
    openGame();
    struct Row {
        int status;
        const char* shown;
    };
    // The values 0 and 9 match none of the three children, so every child must be hidden,
    // including the one left visible by the row before.
    for (const Row r : {Row{1, "start"}, Row{2, "videoing"}, Row{3, "publish"}, Row{0, ""}, Row{9, ""}}) {
        SCOPED_TRACE(r.status);
        mgrVideoRecorder::recordStatus = static_cast<Status>(r.status);
        QKEventDispatcher::DispatchEventImm("MSG_REFRESH_MAIN_SHARE_VIDEO_STATUS");
        EXPECT_EQ(shownVideoChild(), r.shown);
    }
}

TEST_F(PanelGameChannelTest, FollowAndShortcutButtonsFollowTheChannel) {
    openGame();
    struct Follow {
        bool supported;
        bool following;
        bool shown;
    };
    // The button is shown in a single case: following is supported and the player does not follow
    // yet. Without support the reported state makes no difference.
    for (const Follow f : {Follow{true, false, true}, Follow{true, true, false}, Follow{false, false, false},
                           Follow{false, true, false}}) {
        SCOPED_TRACE(::testing::Message() << "follow supported " << f.supported << " following " << f.following);
        db::cop_db::isSupportFollowOfficialAccount = f.supported;
        // Starts each row from the opposite of the expected result, so the check passes only if
        // the message really changes the button.
        panel->buttonDouyinFollow->setVisible(!f.shown);
        QKEventDispatcher::DispatchEventImm("MSG_FOLLOW_OFFICAL_ACCOUNT_STATE_CHANGED", f.following);
        EXPECT_EQ(panel->buttonDouyinFollow->visible(), f.shown);
    }
    struct Shortcut {
        bool supported;
        bool installed;
        bool shown;
    };
    for (const Shortcut s : {Shortcut{true, false, true}, Shortcut{true, true, false}, Shortcut{false, false, false}}) {
        SCOPED_TRACE(::testing::Message() << "shortcut supported " << s.supported << " installed " << s.installed);
        db::cop_db::isSupportInstallShortcut = s.supported;
        // The installed state is read from the saved record and not from the message, which
        // carries no payload, so the record has to be written first.
        FileRecord::setData(mgrSdk::RECORD_INSTALL_SHORTCUT, s.installed ? "1" : "");
        panel->buttonAddDesktop->setVisible(!s.shown);
        QKEventDispatcher::DispatchEventImm("SDK_GET_SHORTCUT_STATE_SUC");
        EXPECT_EQ(panel->buttonAddDesktop->visible(), s.shown);
    }
}

TEST_F(PanelGameChannelTest, FollowButtonFollowsTheStateTheDemoChannelReports) {
    db::cop_db::isSupportFollowOfficialAccount = true;
    openGame();
    ASSERT_TRUE(panel->buttonDouyinFollow->visible());
    // The demo channel answers the follow; the game then asks for the state, whose
    // answer arrives as a message at the next pump. The simulation keeps "not
    // following" until told otherwise.
    auto& channel = static_cast<QKSDK::Modules::QKModuleDemo::QKModuleDemo&>(*demo->module);
    panel->on_click_buttonDouyinFollow();
    // Several frames, because the follow reply, the request for the state and its answer come one
    // after another.
    frames(3);
    EXPECT_EQ(demo->count("/c/getFollowOfficialAccountState"), 1u);
    EXPECT_TRUE(panel->buttonDouyinFollow->visible());
    channel.followOfficialAccountState = true;
    // Waits out the click debounce, without which the second click could be dropped and no second
    // state request sent.
    seconds(1.0f);
    panel->on_click_buttonDouyinFollow();
    frames(3);
    EXPECT_EQ(demo->count("/c/getFollowOfficialAccountState"), 2u);
    // On failure the reply paths are printed, showing how far the exchange got.
    EXPECT_FALSE(panel->buttonDouyinFollow->visible()) << ::testing::PrintToString(demo->core->replyPaths);
}

TEST_F(PanelGameChannelTest, SettingsOpensTheSettingsPanelAndTheDeveloperPanelOnlyInDebugBuilds) {
    openGame();
    struct Row {
        int showDebug;
        std::vector<std::string> opened;
    };
    const std::vector<std::string> settingsOnly{"PanelSetting"};
#if HOLE_DEBUG_TOOLS
    const std::vector<std::string> withDebug{"PanelSetting", "DebugMain"};
#else
    // Without developer tools the remote switch alone opens nothing more.
    const std::vector<std::string> withDebug = settingsOnly;
#endif
    // Only the value 1 asks for the developer panel; 2 behaves like 0. Where it opens, it comes
    // after the settings panel, as the compared list keeps the order.
    for (const Row& r : {Row{0, settingsOnly}, Row{1, withDebug}, Row{2, settingsOnly}}) {
        SCOPED_TRACE(r.showDebug);
        db::cop_db::b_click_setting_show_debug = r.showDebug;
        opened.clear();
        panel->on_click_buttonSetting();
        EXPECT_EQ(opened, r.opened);
    }
}

TEST_F(PanelGameChannelTest, PanelButtonsOpenTheirPanelsByName) {
    openGame();
    struct Row {
        void (PanelGame::*click)();
        const char* panelName;
    };
    // Handlers are stored as member pointers, so one loop can call each on the same panel and
    // compare the single name it opened.
    const Row rows[] = {{&PanelGame::on_click_buttonRewardJump, "PanelTryToPlay"},
                        {&PanelGame::on_click_buttonVipGift, "PanelVipGift"},
                        {&PanelGame::on_click_buttonSign, "PanelSign"},
                        {&PanelGame::on_click_buttonLaunchReward, "PanelLaunchReward"},
                        {&PanelGame::on_click_buttonInviteReward, "PanelInviteReward"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.panelName);
        opened.clear();
        (panel.get()->*r.click)();
        EXPECT_EQ(opened, std::vector<std::string>{r.panelName});
    }
    // A panel nobody registered is skipped.
    ProgressPanels::registerPanel("PanelSign", nullptr);
    opened.clear();
    panel->on_click_buttonSign();
    EXPECT_TRUE(opened.empty());
}

} // namespace
} // namespace hud_test
