// The flying-saucer view played on the base stage: 90 men ahead of the hole after its
// load; a beamed-up man is replaced half a second later;
// the revive fills the energy and tells the HUD.
#include "modes/ufo/UFOLevelView2901Script.h"

#include "tests/modes/ModeViewFixture.h"

#include "progress/mgrGame.h"

#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"

namespace {

class UFOView : public modes_test::ModeViewFixture {
protected:
    void SetUp() override {
        StageViewsFixture::SetUp();
        useMode(19, R"("2001": {"id": "2001", "mode": 19, "currModeStageRealId": "1", "openYear": 2020,
                    "openMonth": 1, "openDay": 1, "prefabName": "UFO_stage1"})",
                R"("ufo_small_man_db": {"1": {"id": "1", "weight": 60, "highLevelWeight": 10},
                    "2": {"id": "2", "weight": 40, "highLevelWeight": 90}})");
        mgrGame::iEnergyUFO = 100;
        mgrGame::iRunTimeUFO = 0;
    }
    UFOLevelView2901Script* view() const {
        return viewObj() ? viewObj()->getComponent<UFOLevelView2901Script>() : nullptr;
    }
};

TEST_F(UFOView, ABeamedUpManIsReplacedAndARevivesShowsFullEnergy) {
    startStage();
    frames(20);
    auto* v = view();
    ASSERT_TRUE(v) << viewName();
    EXPECT_EQ(viewObj()->getComponents<UFOLevelView2901Script>().size(), 1u);
    EXPECT_EQ(v->liveManCount(), 90);
    EXPECT_EQ(v->smallManCount, 90);
    const float holeZ = v->holePosition().z;
    for (const auto& h : v->smallManList)
        if (auto* m = h.get()) { EXPECT_GE(m->transform().position().z, std::min(holeZ + 10, float(v->fieldArea().maxZ))); }

    // A beamed-up man: counted off at once, replaced after half a second.
    WalkerScript* man = v->smallManList[5].get();
    QKEventDispatcher::DispatchEvent("MSG_OBJECT_EATED_SUCCESSED", static_cast<EatableObjectScript*>(man));
    frames(2);
    EXPECT_EQ(v->smallManCount, 89);
    frames(40);
    EXPECT_EQ(v->smallManCount, 90);
    EXPECT_EQ(v->liveManCount(), 90);

    QKEventDispatcher::DispatchEvent("MSG_UFO_MODE_START");
    frames(1);

    // The revive: full energy, half the run time, and the HUD is told.
    progress_test::MessageLog hud({BASE_MSG::MSG_UFO_ENERGY_CHANGE});
    mgrGame::iRunTimeUFO = 61;
    mgrGame::iEnergyUFO = 0;
    QKEventDispatcher::DispatchEvent("MSG_UFO_GAME_REVIVE");
    frames(2);
    EXPECT_EQ(mgrGame::iEnergyUFO, 100);
    EXPECT_GE(hud.count(BASE_MSG::MSG_UFO_ENERGY_CHANGE), 1u);
}

} // namespace

namespace {

// The stage preloads the next view while the saucer flies; that view, of the same mode,
// hears the same messages but stays out of the play: the energy drains once a second and
// a beamed-up man is replaced once, by his own view.
TEST_F(UFOView, APreloadedNextViewStaysOutOfThePlay) {
    startStage();
    frames(20);
    auto* v = view();
    ASSERT_TRUE(v);
    stage->loadNextStageView();
    frames(30);
    auto* nextObj = stage->nextStageViewObject.get();
    ASSERT_TRUE(nextObj);
    auto* next = nextObj->getComponent<UFOLevelView2901Script>();
    ASSERT_TRUE(next);

    QKEventDispatcher::DispatchEvent("MSG_UFO_MODE_START");
    frames(1);
    EXPECT_TRUE(v->bStarted);
    EXPECT_FALSE(next->bStarted);
    EXPECT_FALSE(next->loopTimer.isRunning());
    frames(60 * 5);
    // One tick a second (4 or 5 in 5 s on the frame clock), each draining 1.
    EXPECT_GE(mgrGame::iRunTimeUFO, 4);
    EXPECT_LE(mgrGame::iRunTimeUFO, 5) << "the energy loop runs twice";
    EXPECT_EQ(mgrGame::iEnergyUFO, 100 - mgrGame::iRunTimeUFO);

    WalkerScript* man = v->smallManList[3].get();
    ASSERT_TRUE(man);
    const int nextCount = next->smallManCount;
    QKEventDispatcher::DispatchEvent("MSG_OBJECT_EATED_SUCCESSED", static_cast<EatableObjectScript*>(man));
    frames(40);
    EXPECT_EQ(v->smallManCount, 90);
    EXPECT_EQ(next->smallManCount, nextCount);
    EXPECT_EQ(next->liveManCount(), nextCount);
}

// The mode list freezes the energy; the next joystick touch lets it drain again; at 0
// the flight ends: the bomb is posted, the loop stops and the men stand.
TEST_F(UFOView, TheModeListFreezesTheEnergyAndTheFlightEndsAtZero) {
    startStage();
    frames(20);
    auto* v = view();
    ASSERT_TRUE(v);
    progress_test::MessageLog bomb({"MSG_UFO_BOMB"});
    QKEventDispatcher::DispatchEvent("MSG_UFO_MODE_START");
    frames(65);
    EXPECT_EQ(mgrGame::iEnergyUFO, 99);

    QKEventDispatcher::DispatchEvent("MSG_MODE_CHOOSE_UI_SHOWING");
    frames(180);
    EXPECT_EQ(mgrGame::iEnergyUFO, 99);
    QKEventDispatcher::DispatchEvent("MSG_JOY_STICKER_BEGIN");
    frames(62);
    EXPECT_EQ(mgrGame::iEnergyUFO, 98);

    mgrGame::iEnergyUFO = 1;
    mgrGame::iRunTimeUFO = 40; // drains 3 a second: more than is left
    frames(61);
    EXPECT_EQ(mgrGame::iEnergyUFO, 0);
    EXPECT_EQ(bomb.count("MSG_UFO_BOMB"), 1u);
    EXPECT_FALSE(v->bStarted);
    EXPECT_FALSE(v->loopTimer.isRunning());
    for (const auto& h : v->smallManList) {
        if (auto* m = h.get()) {
            EXPECT_FALSE(m->moveSeq && m->moveSeq->isPlaying());
        }
    }
}

} // namespace
