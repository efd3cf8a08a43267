// The covers of the two scene changes: the loading panel (progress, logo, channel poll,
// tap to start, failure message) and the wait panel (fade in, close after its scene).
#include "tests/ui/panels/PanelFixture.h"

#include "ui/panels/PanelLoading.h"
#include "ui/panels/PanelWait.h"

#include "framework/event/BASE_MSG.h"
#include "platform/wexa/Event.h"

namespace panel_test {
namespace {

// Both covers are driven through the event bus: a test opens the panel, dispatches load messages
// at once, and reads the panel's widgets and flags. Load end and failure messages carry a scene
// id, so several tests send a foreign id first and then the panel's own. Channel answers built by
// channelInfo go into mgrSdk::baseChannelInfo before the loading panel opens, because its logo,
// age button and tap to start depend on them. Fades and the channel poll need engine frames, 60 to
// the second, so those tests count frames.
SdkStruct::R_getBaseChannelInfoResult channelInfo(const std::string& gameName, bool byTouch) {
    SdkStruct::R_getBaseChannelInfoResult r;
    r.gameName = gameName;
    r.isStartGameByTouch = byTouch;
    return r;
}

class LoadingPanelTest : public UiPanelTest {
protected:
    // The id is the scene whose end or failure the panel answers to. Tests that send neither
    // message can leave it at 3.
    std::shared_ptr<PanelLoading> open(int sceneId = 3) { return openLoaded<PanelLoading>(sceneId); }
};

TEST_F(LoadingPanelTest, ProgressShowsTheWholePercentAndTheBar) {
    auto p = open();
    ASSERT_TRUE(p->labelProgress && p->progressBardLoading);
    EXPECT_EQ(p->labelProgress->text(), "0%");
    struct Case {
        float progress;
        const char* label;
        double bar;
    };
    // 0.999 separates cutting from rounding: the label must stay at 99% until the load is
    // complete, while the bar keeps the fraction. The last case drops from 1 to 0, so the panel
    // must not hold on to the highest value.
    for (const Case& c : {Case{0.5f, "50%", 50}, Case{0.999f, "99%", 99.9}, Case{1.0f, "100%", 100}, Case{0, "0%", 0}}) {
        QKEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_PROGRESS, c.progress);
        EXPECT_EQ(p->labelProgress->text(), c.label);
        EXPECT_NEAR(p->progressBardLoading->value(), c.bar, 0.01);
    }
}

TEST_F(LoadingPanelTest, OnlyItsOwnSceneEndClosesItAndSendsWaitLoadingClose) {
    Messages msgs({BASE_MSG::WAIT_LOADING_CLOSE, BASE_MSG::UI_PANEL_CLOSED});
    auto p = open(3);
    QKEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_END, 2);
    EXPECT_EQ(msgs.count(BASE_MSG::WAIT_LOADING_CLOSE), 0u);
    QKEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_END, 3);
    // No frame has run since the dispatch, so both messages must come from within it. The ASSERT
    // also guards names[0] below against an empty list.
    ASSERT_EQ(msgs.names.size(), 2u);
    EXPECT_EQ(msgs.names[0], BASE_MSG::WAIT_LOADING_CLOSE); // before the panel goes
    EXPECT_TRUE(p->isClosed());
}

TEST_F(LoadingPanelTest, StartByTouchWaitsForAClickAndIgnoresOtherTouches) {
    // The base channel information alone asks for the tap: the full channel information
    // may never come (its wait timed out).
    mgrSdk::baseChannelInfo = channelInfo("Hole", true);
    mgrSdk::isChnResult = false;
    Messages msgs({BASE_MSG::WAIT_LOADING_CLOSE});
    auto p = open(1);
    QKEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_END, 1);
    ASSERT_TRUE(p->labelClickTip);
    EXPECT_TRUE(p->labelClickTip->visible());
    // Touch events emitted by hand do not add up to a click, so this proves that the panel waits
    // for Click itself.
    for (auto t : {wexa::EventType::TouchBegin, wexa::EventType::TouchMove, wexa::EventType::TouchEnd})
        p->resNode->emit(t);
    EXPECT_EQ(msgs.count(BASE_MSG::WAIT_LOADING_CLOSE), 0u);
    EXPECT_FALSE(p->isClosed());
    p->resNode->emit(wexa::EventType::Click);
    EXPECT_EQ(msgs.count(BASE_MSG::WAIT_LOADING_CLOSE), 1u);
    EXPECT_TRUE(p->isClosed());
}

TEST_F(LoadingPanelTest, TheLogoOfTheGameNameShowsAndNoOther) {
    struct Case {
        const char* name;
        int logo; // -1: none
    };
    // The logo is an index into loaderLogos. -1 matches no index, so an unknown name must leave
    // them all hidden.
    for (const Case& c : {Case{"Fennick", 8}, Case{"Borvane", 0}, Case{"Lusmeer", 10}, Case{"Nobody", -1}}) {
        mgrSdk::baseChannelInfo = channelInfo(c.name, false);
        auto p = open();
        for (int i = 0; i < PanelLoading::LOGO_COUNT; ++i) {
            ASSERT_TRUE(p->loaderLogos[static_cast<size_t>(i)]);
            EXPECT_EQ(p->loaderLogos[static_cast<size_t>(i)]->visible(), i == c.logo) << c.name << " logo " << i;
        }
        p->close(true);
    }
}

TEST_F(LoadingPanelTest, AgeButtonFollowsTheChannelElseTheRemoteSwitch) {
    // This test has stored no channel information yet, so the remote switch decides.
    db::cop_db::isShowAgeLevelInfo = true;
    auto p = open();
    ASSERT_TRUE(p->buttonAgeTip && p->labelLicenseInfo);
    EXPECT_TRUE(p->buttonAgeTip->visible());
    EXPECT_FALSE(p->labelLicenseInfo->visible());
    EXPECT_EQ(p->labelLicenseInfo->text(), " ");
    p->close(true);
    mgrSdk::baseChannelInfo = channelInfo("Hole", false); // says no age info
    p = open();
    // The switch is still true from the first half, so a hidden button shows that the channel's
    // answer goes before it.
    EXPECT_FALSE(p->buttonAgeTip->visible());
}

TEST_F(LoadingPanelTest, ChannelPollStopsWhenAnsweredOrAfterItsTimeOut) {
    // Off while the panel opens, so that the switch turned on below reaches the label only if the
    // panel reads it again when the poll ends.
    db::cop_db::isSupportVibrate = false;
    auto p = open();
    EXPECT_TRUE(p->channelPollRunning());
    db::cop_db::isSupportVibrate = true; // the channel information changed it
    mgrSdk::isChnResult = true;
    runFrames(6);
    EXPECT_FALSE(p->channelPollRunning());
    EXPECT_TRUE(p->labelShockTip->visible());
    p->close(true);

    mgrSdk::isChnResult = false;
    // With 1 s allowed, the poll must still run after 30 frames (0.5 s) and have given up after 70
    // (about 1.17 s).
    PanelLoading::channelPollTimeout = 1.0f;
    p = open();
    runFrames(30);
    EXPECT_TRUE(p->channelPollRunning());
    runFrames(40);
    EXPECT_FALSE(p->channelPollRunning());
    EXPECT_TRUE(log().contains("PanelLoading: no channel information", kestle::LogLevel::Warning));
    // The time-out is static and outlives the panel. Without this line later tests would poll for
    // 1 s only.
    PanelLoading::channelPollTimeout = 15.0f;
}

TEST_F(LoadingPanelTest, AFailedSceneChangeLeavesAMessageInsteadOfAStuckProgress) {
    auto p = open(4);
    // Puts 40% on the label, so that the failure of scene 5 has a text it must leave alone.
    QKEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_PROGRESS, 0.4f);
    QKEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_FAIL, 5);
    EXPECT_EQ(p->labelProgress->text(), "40%");
    QKEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_FAIL, 4);
    EXPECT_EQ(p->labelProgress->text(), PanelLoading::LOAD_FAILED_TEXT);
    EXPECT_TRUE(log().contains("start-up stops on the loading screen", kestle::LogLevel::Error));
}

// These tests open through the Director instead of openLoaded, which takes no opener callback and
// steps a varying number of frames, while the fades here are checked by frame count.
class WaitPanelTest : public UiPanelTest {};

TEST_F(WaitPanelTest, OpenerRunsAfterTheFadeInAndItClosesAfterItsSceneAndTheFadeOut) {
    bool opened = false;
    auto p = Director::openPanel<PanelWait>(7, [&](bool) { opened = true; });
    // The fixture's package loader answers at the next frame, so the content is there after two.
    runFrames(2);
    ASSERT_TRUE(p->isLoaded());
    EXPECT_FALSE(opened);
    runFrames(20); // 0.3 s after the content
    EXPECT_TRUE(opened);
    QKEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_END, 6); // another change
    QKEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_END, 7);
    EXPECT_TRUE(p->bSceneLoadEnded);
    EXPECT_TRUE(p->bAnimPlayEnd);
    EXPECT_FALSE(p->isClosed());
    runFrames(20);
    EXPECT_TRUE(p->isClosed());
}

// The early end has to be remembered: it arrives during the fade-in and is not sent again, yet the
// panel must close by itself. Counted from the open, frame 19 is still in the fade-in and frame 30
// is past it.
TEST_F(WaitPanelTest, ASceneThatEndsEarlyStillWaitsForTheWholeFadeIn) {
    auto p = Director::openPanel<PanelWait>(2);
    runFrames(2);
    QKEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_END, 2); // 0.03 s in
    EXPECT_FALSE(p->bAnimPlayEnd);
    runFrames(17);
    EXPECT_FALSE(p->isClosed()); // fading in
    runFrames(11);
    EXPECT_TRUE(p->bAnimPlayEnd);
    EXPECT_FALSE(p->isClosed()); // fading out
    runFrames(20);
    EXPECT_TRUE(p->isClosed());
}

TEST_F(WaitPanelTest, AFailedSceneChangeClosesItWithAToast) {
    Messages tips({BASE_MSG::UI_SHOW_TIP});
    auto p = Director::openPanel<PanelWait>(4);
    runFrames(2);
    QKEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_FAIL, 3); // another change
    EXPECT_FALSE(p->isClosed());
    QKEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_FAIL, 4);
    // No frame has run since the message, so a failure closes the panel without the fade-out.
    EXPECT_TRUE(p->isClosed());
    EXPECT_EQ(tips.texts(), (std::vector<std::string>{PanelWait::LOAD_FAILED_TEXT}));
}

TEST_F(WaitPanelTest, WithoutAContextItStaysUntilTheDirectorHidesIt) {
    Director::setWaitPanel<PanelWait>();
    Director::showWait("open_panel");
    runFrames(120);
    auto p = Director::findPanel<PanelWait>();
    ASSERT_TRUE(p);
    // Without a context there is no scene to wait for, so even id 0 must not count as a match.
    QKEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_END, 0);
    runFrames(60);
    EXPECT_FALSE(p->isClosed());
    // The key is the same as in showWait. The panel must be gone at once, as no frame follows.
    Director::hideWait("open_panel");
    EXPECT_FALSE(Director::findPanel<PanelWait>());
}

} // namespace
} // namespace panel_test
