// Stage views over the generated common views: loading on a mode change, the letters
// and the next view at their percentages, the stage-end rule (with wall-clock jumps),
// the next view's placement behind the bridge, the crossing and the continue button,
// and the fallbacks when a stage end finds no next view or a load fails.
#include "StageViewsFixture.h"

#include "gameplay/hole/playerHoleRealScript.h"
#include "gameplay/hole/playerHoleScript.h"
#include "gameplay/props/BrigeScript.h"
#include "gameplay/props/EatableNextScript.h"
#include "gameplay/stage/LevelViewScript.h"
#include "gameplay/stage/StagePanels.h"

#include "progress/ProgressPanels.h"

#include "framework/config/cop_db.h"
#include "framework/view/Director.h"
#include "platform/kestle/Clock.h"
#include "platform/kestle/Template.h"

namespace {

using gameplay_test::StageViewsFixture;
using progress_test::MessageLog;

class StageViews : public StageViewsFixture {
protected:
    LevelViewScript* lv() const { return viewObj()->getComponent<LevelViewScript>(); }
    glm::vec3 holePos() const { return stage->mainRole->transform().position(); }
    // Plays a stage to its end with the result panel off: letters, three eaten.
    void endStage() {
        progress(75);
        frames(3);
        eatLetters(3);
        frames(1);
    }
};

TEST_F(StageViews, ModeChangeLoadsTheStageViewAndHidesTheWait) {
    startStage();
    EXPECT_EQ(server.requested.front(), "common_stage1");
    EXPECT_FALSE(Director::isWaitRouterSet("loading_stage"));
    EXPECT_EQ(viewObj()->transform().position(), glm::vec3(0.0f));
    ASSERT_TRUE(lv());
    EXPECT_EQ(lv()->stageRef.get(), stage);
    EXPECT_TRUE(lv()->currPlayerHoleRealScript);
    // The view's total goes to the hole: the sum of its eat types.
    EXPECT_EQ(stage->holeReal()->getStageTotalEatCount(), 33);
    EXPECT_FALSE(lv()->nextContainerObject->activeSelf());
    EXPECT_FALSE(stage->bWaitStartGame);
}

TEST_F(StageViews, LettersShowOnceAtTheirPercentageAndTheNextViewPreloadsAtItsOwn) {
    startStage();
    progress(59);
    EXPECT_FALSE(stage->bLoadingNextStageView);
    progress(60);
    frames(2);
    ASSERT_TRUE(stage->nextStageViewObject);
    EXPECT_EQ(stage->nextStageViewObject->name(), "common_stage2");
    EXPECT_FALSE(lv()->nextContainerObject->activeSelf());
    progress(70); // exactly the letters' percentage
    EXPECT_TRUE(lv()->nextContainerObject->activeSelf());
    // Later messages change nothing but the letters' tornado flag.
    progress(80);
    EXPECT_TRUE(lv()->nextContainerObject->activeSelf());
    EXPECT_EQ(std::count(server.requested.begin(), server.requested.end(), "common_stage2"), 1);
}

TEST_F(StageViews, NextViewSitsBehindTheBridgeAtTheHoleScaleOfAtLeastThree) {
    struct Case {
        float endZ, startZ, holeScale, wantZ, wantScale;
    };
    const Case cases[] = {
        {24, -24, 1.0f, 24 + 36.5f + 72, 3},     // small hole: scaled by 3
        {24, -24, 4.5f, 24 + 36.5f + 108, 4.5f}, // bigger hole: by its scale, farther out
        {30, -20, 3.0f, 30 + 36.5f + 60, 3},
        {20, 22, 2.0f, 20 + 36.5f + 66, 3}, // the entry's distance counts, whatever its sign
    };
    for (const auto& c : cases) {
        const auto at = stageBase::placeNextView(c.endZ, c.startZ, c.holeScale);
        EXPECT_FLOAT_EQ(at.position.z, c.wantZ) << c.endZ << " " << c.startZ << " " << c.holeScale;
        EXPECT_FLOAT_EQ(at.position.x, 0.0f);
        EXPECT_FLOAT_EQ(at.scale, c.wantScale);
    }
    // In the game: the next view's entry marker lands where the bridge ends.
    startStage();
    stage->holeReal()->transform().setLocalScale(glm::vec3(4.5f));
    progress(60);
    frames(2);
    auto* next = stage->nextStageViewObject.get();
    ASSERT_TRUE(next);
    const float endZ = viewObj()->findInChildren("CurrLevelEndHolder")->transform().position().z;
    const float entryZ = next->findInChildren("CurrLevelStartHolder")->transform().position().z;
    EXPECT_NEAR(entryZ, endZ + stageBase::BRIGE_LENGTH, 1e-3f);
    EXPECT_FLOAT_EQ(next->transform().localScale().x, 4.5f);
    EXPECT_FALSE(next->getComponent<LevelViewScript>()->mapBorderObject->activeSelf());
}

TEST_F(StageViews, StageEndRuleCountsLettersAndWholeSecondsAndSurvivesClockJumps) {
    struct Case {
        const char* what;
        int letters;
        int64_t wallJump; // seconds the wall clock is set forward (negative: back) after the first letter
        float realWait;   // seconds of play after that
        bool ends;
    };
    const Case cases[] = {
        {"no letter", 0, 0, 12, false},
        {"third letter at once", 3, 0, 0.2f, true},
        {"two letters, 9 s", 2, 0, 9.0f, false},
        {"one letter, 10 s", 1, 0, 10.2f, true},
        {"clock set an hour forward", 1, 3600, 1.0f, false},
        {"clock set an hour back", 1, -3600, 10.2f, true},
        {"clock set forward, then 10 s", 1, 3600, 10.2f, true},
    };
    startStage();
    for (const auto& c : cases) {
        stage->nextEatedCount = 0;
        stage->nextWordObjectList.clear();
        auto letters = viewObj()->getComponentsInChildren<EatableNextScript>(true);
        for (int i = 0; i < c.letters; ++i) stage->onNextEated(letters[static_cast<size_t>(i)]);
        kestle::Clock::advance(std::chrono::seconds(c.wallJump));
        const int n = static_cast<int>(c.realWait * 10.0f + 0.5f);
        for (int i = 0; i < n; ++i) {
            kestle::Clock::advance(std::chrono::milliseconds(100));
            step(0.1f);
        }
        EXPECT_EQ(stage->isStageEndDue(), c.ends) << c.what;
    }
}

TEST_F(StageViews, TheFrameEndsTheStageOnlyInPlayAndThenAtTheFirstFrameInPlay) {
    startStage();
    progress(75);
    frames(2);
    eatLetters(1);
    QKEventDispatcher::DispatchEvent("MSG_PAUSE_STAGE", std::string("dialog"));
    wait(12);
    EXPECT_FALSE(stage->bMovingToNext); // paused: the clock ran, the stage waits
    EXPECT_EQ(mgrGame::getCurrStageId(), 1);
    QKEventDispatcher::DispatchEvent("MSG_RESUME_STAGE", std::string("dialog"));
    frames(2);
    EXPECT_TRUE(stage->bMovingToNext);
    EXPECT_EQ(mgrGame::getCurrStageId(), 2); // finished and saved at once
}

TEST_F(StageViews, WithoutResultPanelTheHoleCrossesTheBridgeToTheNextViewAndWaitsForContinue) {
    db::cop_db::b_show_result_ui = 0;
    startStage();
    MessageLog msgs({"MSG_START_MOVE_TO_NEXT", "MSG_COMPLETE_MOVE_TO_NEXT", "MSG_SHOW_CONTINUE_UI"});
    endStage();
    auto* next = stage->nextStageViewObject.get();
    ASSERT_TRUE(next);
    auto* brige = lv()->brigeObject.get();
    wait(0.3f);
    EXPECT_TRUE(brige->activeSelf()); // shown after 1/6 s
    EXPECT_EQ(msgs.count("MSG_START_MOVE_TO_NEXT"), 1u);
    // Continue does nothing before the hole has arrived.
    QKEventDispatcher::DispatchEvent("MSG_TOUCH_CONTINUE_BTN");
    frames(1);
    EXPECT_TRUE(stage->bMovingToNext);
    wait(4.2f); // 1 s to the letters, 3 s to the next view
    EXPECT_EQ(viewObj(), next);
    EXPECT_FALSE(stage->nextStageViewObject);
    EXPECT_TRUE(stage->bWaitStartGame);
    EXPECT_NEAR(holePos().z, next->transform().position().z, 1e-3f);
    EXPECT_EQ(msgs.count("MSG_COMPLETE_MOVE_TO_NEXT"), 1u);
    EXPECT_EQ(msgs.count("MSG_SHOW_CONTINUE_UI"), 1u);
    EXPECT_TRUE(next->getComponent<LevelViewScript>()->mapBorderObject->activeSelf());
    EXPECT_EQ(stage->nextEatedCount, 0);
    QKEventDispatcher::DispatchEvent("MSG_TOUCH_CONTINUE_BTN");
    frames(1);
    EXPECT_FALSE(stage->bWaitStartGame);
    EXPECT_FALSE(stage->bMovingToNext);
    EXPECT_EQ(next->transform().position(), glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(next->transform().localScale().x, 1.0f);
    EXPECT_NEAR(glm::length(holePos()), 0.0f, 1e-3f);
}

TEST_F(StageViews, TheResultPanelGetsTenTimesTheStagePriceAndItsCallbackMovesOn) {
    startStage();
    PanelResultSuccessContext got;
    int opened = 0;
    ProgressPanels::registerPanel(stage_panels::PANEL_RESULT_SUCCESS, [&](std::any c) {
        ++opened;
        got = std::any_cast<PanelResultSuccessContext>(c);
    });
    endStage();
    wait(2.2f); // to the letters, then to the bridge
    ASSERT_EQ(opened, 1);
    const auto price = mgrGame::getItemMoneyPriceByStageAndItemType(1, 3, 1);
    EXPECT_EQ(got.itemMoney, mgrGame::adaptItemMoneyPrice(price->pirce * 10, price->unit));
    EXPECT_FALSE(stage->bWaitStartGame);
    ASSERT_TRUE(got.callback);
    got.callback();
    wait(3.2f);
    EXPECT_TRUE(stage->bWaitStartGame);
    EXPECT_EQ(viewName(), "common_stage2");
    ProgressPanels::registerPanel(stage_panels::PANEL_RESULT_SUCCESS, nullptr);
}

// Every way of reaching a stage end without a next view leads to a view to play on.
TEST_F(StageViews, AStageEndWithoutANextViewEndsOnALoadedView) {
    db::cop_db::b_show_result_ui = 0;
    struct Case {
        const char* what;
        int wordPercent, nextPercent;
        bool failNext, holdNext;
        const char* wantView; // the view played after the stage end
    };
    const Case cases[] = {
        {"next view loads in time", 70, 60, false, false, "common_stage2"},
        {"preload percentage above the letters'", 70, 90, false, false, "common_stage2"},
        {"next view arrives late", 70, 60, false, true, "common_stage2"},
        {"next view fails to load", 70, 60, true, false, "common_stage1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        progress_test::loadConfig(config(c.wordPercent, c.nextPercent));
        mgrGame::resetCurrentStage(1, 0);
        QKEventDispatcher::Update();
        server.failing.clear();
        server.held.clear();
        if (c.failNext) server.failing.insert("common_stage2");
        if (c.holdNext) server.held.insert("common_stage2");
        if (stageObj) kestle::destroyImmediate(stageObj);
        startStage();
        // Letters at 75: the preload at 90 is never reached by progress.
        progress(75);
        frames(3);
        EXPECT_TRUE(lv()->nextContainerObject->activeSelf());
        if (!c.failNext && !c.holdNext) {
            EXPECT_TRUE(stage->nextStageViewObject);
        }
        eatLetters(3);
        frames(1);
        EXPECT_TRUE(stage->bMovingToNext);
        wait(1.5f);
        if (c.holdNext) {
            EXPECT_FALSE(stage->bWaitStartGame); // waiting for the late view
            server.release("common_stage2");
        }
        wait(4.5f);
        EXPECT_TRUE(stage->bWaitStartGame);
        EXPECT_EQ(viewName(), c.wantView);
        EXPECT_FALSE(stage->nextStageViewObject);
        QKEventDispatcher::DispatchEvent("MSG_TOUCH_CONTINUE_BTN");
        frames(1);
        EXPECT_FALSE(stage->bWaitStartGame);
        EXPECT_EQ(viewObj()->transform().position(), glm::vec3(0.0f));
    }
}

TEST_F(StageViews, TheLastStageOfTheModeGoesOnToTheFirstView) {
    mgrGame::resetCurrentStage(3, 0);
    QKEventDispatcher::Update();
    startStage();
    EXPECT_EQ(viewName(), "common_stage3");
    progress(60);
    frames(2);
    ASSERT_TRUE(stage->nextStageViewObject);
    EXPECT_EQ(stage->nextStageViewObject->name(), "common_stage1");
}

TEST_F(StageViews, TheLoadingWaitIsHiddenWhenAViewFailsOrAModeChangeMeetsAReset) {
    server.failing.insert("common_stage1");
    std::string error;
    auto t = kestle::Template::load("Assets/Game/res/stage/stage01", &error);
    ASSERT_TRUE(t) << error;
    stageObj = t->instantiate();
    stage = stageObj->getComponent<stageBase>();
    stage->onGameModeChanged();
    EXPECT_TRUE(Director::isWaitRouterSet("loading_stage"));
    frames(12);
    EXPECT_FALSE(Director::isWaitRouterSet("loading_stage"));
    EXPECT_FALSE(viewObj());

    // A mode change while a reset's load runs is served after it.
    server.failing.clear();
    server.held.insert("common_stage1");
    QKEventDispatcher::DispatchEvent("GAME_STAGE_REFRESH");
    frames(1);
    EXPECT_TRUE(stage->bLoadingCurrStageView);
    QKEventDispatcher::DispatchEvent("MSG_GAME_MODE_CHANGED");
    frames(1);
    EXPECT_TRUE(Director::isWaitRouterSet("loading_stage"));
    server.release("common_stage1");
    frames(30);
    EXPECT_FALSE(Director::isWaitRouterSet("loading_stage"));
    EXPECT_TRUE(viewObj());
    EXPECT_FALSE(stage->bLoadingCurrStageView);
}

TEST_F(StageViews, AModeChangeOnTheBridgeGivesUpTheMoveAndALatePanelCallbackDoesNothing) {
    startStage();
    std::function<void()> late;
    ProgressPanels::registerPanel(stage_panels::PANEL_RESULT_SUCCESS,
                                  [&](std::any c) { late = std::any_cast<PanelResultSuccessContext>(c).callback; });
    endStage();
    wait(2.2f);
    ASSERT_TRUE(late);
    QKEventDispatcher::DispatchEvent("MSG_GAME_MODE_CHANGED");
    wait(0.5f);
    EXPECT_FALSE(stage->bMovingToNext);
    EXPECT_FALSE(Director::isWaitRouterSet("loading_stage"));
    EXPECT_EQ(viewName(), "common_stage2"); // the stage after the finished one
    auto* view = viewObj();
    late(); // the player leaves the panel after the mode change
    wait(5);
    EXPECT_EQ(viewObj(), view);
    EXPECT_FALSE(stage->bWaitStartGame);
    EXPECT_EQ(view->transform().position(), glm::vec3(0.0f));
    ProgressPanels::registerPanel(stage_panels::PANEL_RESULT_SUCCESS, nullptr);
}

TEST_F(StageViews, AResetIsNotHeldBackByANextViewThatNeverComes) {
    startStage();
    server.held.insert("common_stage2");
    progress(60);
    frames(2);
    EXPECT_TRUE(stage->bLoadingNextStageView);
    QKEventDispatcher::DispatchEvent("GAME_STAGE_REFRESH");
    frames(12);
    EXPECT_FALSE(stage->bLoadingNextStageView);
    EXPECT_EQ(viewName(), "common_stage1");
    // The old load's late answer is dropped; a new preload is served.
    server.release("common_stage2");
    frames(2);
    EXPECT_FALSE(stage->nextStageViewObject);
    progress(60);
    frames(2);
    EXPECT_TRUE(stage->nextStageViewObject);
}

TEST_F(StageViews, BackToTheStartPageClearsTheViewsAndHidesTheHole) {
    startStage();
    progress(60);
    frames(2);
    ASSERT_TRUE(stage->nextStageViewObject);
    QKEventDispatcher::DispatchEvent("MSG_BACK_TO_START_PAGE");
    frames(1);
    EXPECT_FALSE(viewObj());
    EXPECT_FALSE(stage->nextStageViewObject);
    EXPECT_FALSE(stage->bLoadingNextStageView);
    EXPECT_FALSE(stage->mainRoleScript->holeSceneObject->activeSelf());
    // The following mode change brings them back.
    QKEventDispatcher::DispatchEvent("MSG_GAME_MODE_CHANGED");
    frames(12);
    EXPECT_TRUE(viewObj());
    EXPECT_TRUE(stage->mainRoleScript->holeSceneObject->activeSelf());
}

TEST_F(StageViews, TheHoleMayPointAtTheLettersOnceTheyShowAndNotDuringTheMove) {
    db::cop_db::b_show_result_ui = 0;
    startStage();
    auto* hole = stage->holeReal();
    ASSERT_TRUE(hole);
    progress(69);
    EXPECT_FALSE(hole->bCanShowNextIndicator);
    progress(70);
    EXPECT_TRUE(hole->bCanShowNextIndicator);
    endStage();
    EXPECT_FALSE(hole->bCanShowNextIndicator);
    EXPECT_TRUE(hole->bAutoMoving);
    wait(4.2f);
    EXPECT_FALSE(hole->bAutoMoving);
}

} // namespace
