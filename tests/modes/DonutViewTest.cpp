// The donut puzzle views played on the base stage with their authored condition rows:
// the camera steps (only the current step's node shows, the camera is sent to its
// "CameraStep", a jump over a step still runs that step's action), the flags the views'
// objects carry against the rows that ask for them, and the second view's rabbit QTEs
// (timed, one after the other, with the shake and the bump at the end).
#include "modes/donut/DonutLevelView2201Script.h"
#include "modes/donut/DonutLevelView2202Script.h"

#include "tests/modes/ModeViewFixture.h"

#include "gameplay/eat/DonutEatableObjectScript.h"
#include "gameplay/hole/playerHoleRealScript.h"
#include "gameplay/stage/stageBase.h"

#include "progress/mgrGame.h"

#include "framework/event/QKEventDispatcher.h"
#include "framework/view/ObjExtentions.h"
#include "platform/kestle/Json.h"
#include "platform/kestle/physics/CharacterController.h"

#include <fstream>
#include <map>

namespace {

constexpr const char* kFlagMsg = "DONUT_EATED_OBJECT_FLAG_UNIQUE_COUNT_CHANGED";

// The two condition tables of the authored configuration document.
std::string donutTables() {
    std::ifstream in(std::string(HOLE_SOURCE_DIR) + "/assets/Game/cfg/allCfgDb.json");
    const auto doc = kestle::Json::parse(in);
    return R"("donut_camera_condition_db": )" + doc["donut_camera_condition_db"].dump() +
           R"(, "donut_qte_condition_db": )" + doc["donut_qte_condition_db"].dump();
}

class DonutView : public modes_test::ModeViewFixture {
protected:
    void play(const std::string& id, const std::string& view) {
        StageViewsFixture::SetUp();
        useMode(12, "\"" + id + R"(": {"id": ")" + id + R"(", "mode": 12, "currModeStageRealId": "1", "openYear": 2020,
                    "openMonth": 1, "openDay": 1, "prefabName": ")" + view + R"(", "showNextWordEatedPercent": 70})",
                donutTables());
        mgrGame::donutCameraStep = 0;
        startStage();
        frames(2);
    }
    void SetUp() override {}
    // The hole's scale rows: level n needs donutLevelPoint points eaten in the stage.
    void useScaleRows(const std::vector<int>& points) {
        std::string rows = R"("hole_scale_db": {)";
        for (size_t i = 0; i < points.size(); ++i)
            rows += (i ? ", " : "") + std::string("\"") + std::to_string(i) + R"(": {"id": ")" + std::to_string(i) +
                    R"(", "scale": 1.0, "donutLevelPoint": )" + std::to_string(points[i]) + "}";
        rows += "},\n  ";
        std::string cfg = config();
        const auto from = cfg.find(R"("hole_scale_db": {)");
        const auto to = cfg.find(R"("hole_time_db")");
        ASSERT_NE(from, std::string::npos);
        ASSERT_NE(to, std::string::npos);
        progress_test::loadConfig(cfg.substr(0, from) + rows + cfg.substr(to));
    }
    void report(int flag, int times = 1) {
        for (int i = 0; i < times; ++i) QKEventDispatcher::DispatchEvent(kFlagMsg, flag);
        frames(1);
    }
    kestle::GameObject* step(const std::string& name) const {
        return ObjExtentions::FindChild(ObjExtentions::FindChild(viewObj(), "cameraSteps"), name);
    }
    void expectShownStep(const std::string& name) const {
        for (const char* s : {"step1", "step2", "step3"}) {
            ASSERT_TRUE(step(s)) << s;
            EXPECT_EQ(step(s)->activeSelf(), name == s) << s;
        }
    }
    void expectRowsCanBeMet();
    // Flag -> number of donut objects carrying it in `root` (inactive ones too).
    static std::map<int, int> flagsIn(kestle::GameObject* root) {
        std::map<int, int> n;
        for (auto* d : root->getComponentsInChildren<DonutEatableObjectScript>(true)) ++n[d->flagUniqueId];
        return n;
    }
};

TEST_F(DonutView, TheFirstViewsStepsOpenByTheirRowsAndTheCameraFollows) {
    play("1301", "JieMi_stage1");
    auto* v = viewObj()->getComponent<DonutLevelView2201Script>();
    ASSERT_TRUE(v) << viewName();
    ASSERT_EQ(v->cameraDataList.size(), 3u);
    ASSERT_EQ(v->qteDataList.size(), 3u);
    expectShownStep("step1");

    progress_test::MessageLog cam({"DONUT_CAMERA_POSITION_CHANGED"});
    report(1, 6);
    report(2, 10);
    expectShownStep("step1"); // the second row also wants four papers
    EXPECT_EQ(v->qteStep, 0);
    report(3, 4);
    frames(1); // the camera message goes out at the next pump
    EXPECT_EQ(mgrGame::donutCameraStep, 1);
    expectShownStep("step2");
    ASSERT_EQ(cam.count("DONUT_CAMERA_POSITION_CHANGED"), 1u);
    EXPECT_EQ(std::any_cast<glm::vec3>(cam.payloads[0]), (glm::vec3{0, 17, -12}));
    const int wallLayer = v->cameraStep1WallContainer->child(0)->layer();
    EXPECT_EQ(wallLayer, kestle::LayerMask::nameToLayer("Default"));
    EXPECT_NE(v->cameraStep2WallContainer->child(0)->layer(), wallLayer);

    // The camera lookups stay within the rows: a step past them leaves the camera.
    mgrGame::donutCameraStep = 7;
    v->adaptCamera();
    expectShownStep("step2");
    mgrGame::donutCameraStep = 1;
}

TEST_F(DonutView, AJumpOverAStepStillLowersThatStepsWalls) {
    play("1301", "JieMi_stage1");
    auto* v = viewObj()->getComponent<DonutLevelView2201Script>();
    ASSERT_TRUE(v);
    for (auto [flag, n] : {std::pair{1, 9}, {2, 15}, {3, 6}, {4, 12}}) {
        for (int i = 0; i < n; ++i) QKEventDispatcher::DispatchEvent(kFlagMsg, flag);
    }
    frames(1);
    EXPECT_EQ(mgrGame::donutCameraStep, 2);
    expectShownStep("step3");
    EXPECT_EQ(v->cameraStep1WallContainer->child(0)->layer(), kestle::LayerMask::nameToLayer("Default"));
    EXPECT_EQ(v->qteStep, 2);
}

// The hole's controller slides along a step's walls and the map border; once the step
// opens and its walls go to "Default", it drives through where they stand.
TEST_F(DonutView, AStepsWallsStopTheHoleUntilTheStepOpens) {
    play("1301", "JieMi_stage1");
    auto* v = viewObj()->getComponent<DonutLevelView2201Script>();
    ASSERT_TRUE(v);
    auto* cc = stage->mainRoleCharacterController.get();
    ASSERT_TRUE(cc);
    auto& hole = cc->gameObject().transform();
    // Drives the hole from `from` by `by` and tells where it ends.
    auto drive = [&](glm::vec3 from, glm::vec3 by) {
        hole.setPosition(from);
        frames(1);
        cc->move(by);
        return hole.position();
    };
    const glm::vec3 behindStep1{-12, 0, 1}; // the step-1 wall stands across x -16..-8 at z 4
    EXPECT_LT(drive(behindStep1, {0, 0, 6}).z, 3.5f);
    EXPECT_LT(drive({20, 0, 0}, {10, 0, 0}).x, 23.5f); // the border at x 24
    report(1, 6);
    report(2, 10);
    report(3, 4);
    ASSERT_EQ(mgrGame::donutCameraStep, 1);
    frames(1);
    EXPECT_NEAR(drive(behindStep1, {0, 0, 6}).z, 7.0f, 0.05f);
    EXPECT_LT(drive({12, 0, 7}, {0, 0, 6}).z, 9.5f); // the step-2 wall (x 8..16, z 10) still stands
    EXPECT_LT(drive({20, 0, 0}, {10, 0, 0}).x, 23.5f);
}

// Objects outside the steps are there all along; a step's are there from it on: the
// objects of the steps before a row (papers aside, which the birds drop) meet its counts.
void DonutView::expectRowsCanBeMet() {
    auto* v = viewObj()->getComponent<DonutLevelViewScript>();
    ASSERT_TRUE(v);
    ASSERT_EQ(v->cameraDataList.size(), 3u);
    std::map<int, int> have = flagsIn(viewObj());
    for (const char* s : {"step1", "step2", "step3"})
        for (auto [flag, n] : flagsIn(step(s))) have[flag] -= n;
    for (size_t row = 1; row < v->cameraDataList.size(); ++row) {
        for (auto [flag, n] : flagsIn(step("step" + std::to_string(row)))) have[flag] += n;
        for (auto [flag, need] : v->cameraDataList[row].pairs)
            if (flag != 0 && flag != 3) {
                EXPECT_GE(have[flag], need) << "row " << row << " flag " << flag;
            }
    }
}

TEST_F(DonutView, TheFirstViewHoldsTheFlaggedObjectsItsRowsAskFor) {
    play("1301", "JieMi_stage1");
    expectRowsCanBeMet();
}

TEST_F(DonutView, TheSecondViewHoldsTheFlaggedObjectsItsRowsAskFor) {
    play("1302", "JieMi_stage2");
    expectRowsCanBeMet();
}

TEST_F(DonutView, TheHoleGrowsToTheHighestLevelItsEatenPointsReachAndNeverShrinks) {
    play("1301", "JieMi_stage1");
    useScaleRows({0, 3, 6, 10, 15});
    mgrGame::usingModeId = 12;
    auto* hole = viewObj()->getComponent<DonutLevelViewScript>()->currPlayerHoleRealScript.get();
    ASSERT_TRUE(hole);
    mgrGame::setHoleRealScaleLevel(0);
    const struct {
        float eaten;
        int level;
    } cases[] = {{0, 0}, {2, 0}, {3, 1}, {9, 2}, {10, 3}, {40, 4}, {1, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.eaten);
        hole->currStageEatedCount = c.eaten;
        QKEventDispatcher::DispatchEvent("DONUT_EATED_OBJECT_TOTAL_POINT_CHANGED", c.eaten);
        frames(1);
        EXPECT_EQ(mgrGame::getHoleRealScaleLevel(), c.level);
    }
}

class DonutRabbits : public DonutView {
protected:
    void SetUp() override {
        play("1302", "JieMi_stage2");
        v = viewObj()->getComponent<DonutLevelView2202Script>();
        ASSERT_TRUE(v) << viewName();
    }
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
    static bool allSwallowed(kestle::GameObject* container) {
        for (int i = 0; i < container->childCount(); ++i) {
            auto* d = container->child(i)->getComponent<DonutEatableObjectScript>();
            if (!d || !d->bEated || container->child(i)->activeSelf()) return false;
        }
        return true;
    }
    DonutLevelView2202Script* v = nullptr;
};

TEST_F(DonutRabbits, AQteSwallowsItsRabbitsOneByOneWhileTheHoleStandsStill) {
    auto* rabbits = v->rabbitContainer1.get();
    ASSERT_EQ(rabbits->childCount(), 2);
    report(10, 5);
    report(11, 2);
    EXPECT_EQ(v->qteStep, 0);
    EXPECT_TRUE(stage->bQteExecuting);
    EXPECT_EQ(v->qte1WallContainer->child(0)->layer(), kestle::LayerMask::nameToLayer("Default"));
    // 0.8 s of camera, then one rabbit every 0.6 s from the last child to the first.
    seconds(0.8f + 0.6f + 0.05f);
    EXPECT_FALSE(rabbits->child(1)->activeSelf());
    EXPECT_TRUE(rabbits->child(0)->activeSelf());
    EXPECT_TRUE(stage->bQteExecuting);
    seconds(0.6f);
    EXPECT_TRUE(allSwallowed(rabbits));
    EXPECT_FALSE(stage->bQteExecuting);
    EXPECT_EQ(v->donutEatedObjectFlagUniqueIdDict["11"], 4); // reported by the hole as swallowed
}

TEST_F(DonutRabbits, RowsThatHoldAtOnceStillRunEveryQteInTurn) {
    for (auto [flag, n] : {std::pair{10, 15}, {11, 6}, {12, 3}, {13, 3}})
        for (int i = 0; i < n; ++i) QKEventDispatcher::DispatchEvent(kFlagMsg, flag);
    frames(1);
    EXPECT_EQ(v->qteStep, 2);
    EXPECT_EQ(v->pendingQtes(), 2u);
    seconds(3 * 2.0f + 0.2f);
    for (auto* c : {v->rabbitContainer1.get(), v->rabbitContainer2.get(), v->rabbitContainer3.get()})
        EXPECT_TRUE(allSwallowed(c)) << c->name();
}

TEST_F(DonutRabbits, AQteDueWhileAnotherRunsWaitsForItAndTheLastOneEndsInTheBump) {
    report(10, 5);
    report(11, 2); // the first QTE starts
    ASSERT_TRUE(v->qteRunning());
    report(10, 5);
    report(11, 2);
    report(12, 2); // the second is due at once, with the second step
    EXPECT_EQ(v->qteStep, 1);
    EXPECT_EQ(mgrGame::donutCameraStep, 1);
    EXPECT_EQ(v->pendingQtes(), 1u);
    seconds(2.1f); // the first ends, the second starts
    EXPECT_TRUE(allSwallowed(v->rabbitContainer1.get()));
    EXPECT_TRUE(v->qteRunning());
    EXPECT_TRUE(stage->bQteExecuting);
    seconds(2.1f);
    EXPECT_TRUE(allSwallowed(v->rabbitContainer2.get()));
    EXPECT_FALSE(stage->bQteExecuting);

    report(10, 5);
    report(12, 1);
    report(13, 2); // the third, with the last step
    EXPECT_EQ(v->qteStep, 2);
    EXPECT_EQ(mgrGame::donutCameraStep, 2);
    seconds(2.1f);
    EXPECT_TRUE(allSwallowed(v->rabbitContainer3.get()));
    auto bumped = v->bumpObjectContainer->getComponentsInChildren<DonutEatableObjectScript>(true);
    ASSERT_FALSE(bumped.empty());
    EXPECT_EQ(bumped[0]->eatableNeedHoleScaleLevel, 99);
    seconds(2.0f + 0.5f); // the shake holds the hole too
    EXPECT_TRUE(stage->bQteExecuting);
    seconds(0.6f + 0.6f); // the shake's end, the bump up and down
    EXPECT_FALSE(stage->bQteExecuting);
    for (auto* d : bumped) EXPECT_EQ(d->eatableNeedHoleScaleLevel, 0);
    // The swallowed rabbits were thrown back out.
    EXPECT_TRUE(v->rabbitContainer3->child(0)->activeSelf());
}

} // namespace
