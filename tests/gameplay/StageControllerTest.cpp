// The stage controller: movement behind each of its gates, the released joystick's last
// zero move, the height clamp, the camera's smooth follow, and the hole's scale, camera
// offset and gravity per scale level and mode.
#include "GameplayFixture.h"

#include "gameplay/hole/playerHoleRealScript.h"
#include "gameplay/hole/playerHoleScript.h"
#include "gameplay/joystick/JoyStick.h"
#include "gameplay/stage/PhysicsLayers.h"
#include "gameplay/stage/stageBase.h"

#include "platform/kestle/Camera.h"
#include "platform/kestle/physics/BoxCollider.h"
#include "platform/kestle/physics/CharacterController.h"
#include "platform/kestle/physics/Physics.h"

namespace {

using gameplay_test::GameplayFixture;
using kestle::GameObject;

// Builds a small stage by hand instead of loading a template: a camera rig, the role the stick
// moves, the hole with its water, and a river. The stage component goes on last, and creation then
// puts everything at level 0, which the tests take as their starting state.
class StageController : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        gameplay::setupPhysicsLayers();
        auto* rig = GameObject::create("MainCamera");
        // The camera is a child of the rig because the two move separately: following the role
        // moves the rig, while the scale level changes the camera's local offset.
        camera = GameObject::create("Camera", rig);
        camera->addComponent<kestle::Camera>();
        auto* root = GameObject::create("stage01");
        river = GameObject::create("river", root);
        // A starting scale other than 1 lets the tests tell multiplying the river's scale from
        // overwriting it.
        river->transform().setLocalScale({3, 1, 3});
        roleObj = GameObject::create("playerHole", root);
        // The role starts above the ground so that the creation test can see its height being
        // brought to 0.
        roleObj->transform().setPosition({2, 0.5f, 1});
        auto* cc = roleObj->addComponent<kestle::CharacterController>();
        cc->setRadius(0.3f);
        cc->setHeight(0.6f);
        // Half the height below this centre leaves the bottom of the shape 0.01 above the role's
        // origin.
        cc->setCenter({0, 0.31f, 0});
        holeObj = GameObject::create("hole", root);
        hole = holeObj->addComponent<playerHoleRealScript>();
        auto* water = GameObject::create("water", holeObj);
        // With the hole at height 0 this puts the water at -1, from which the expected river
        // height of -0.5 follows.
        water->transform().setLocalPosition({0, -1, 0});
        hole->waterHoleObject = kestle::Handle<GameObject>(water);
        auto role = std::make_shared<playerHoleScript>();
        role->holeSceneObject = kestle::Handle<GameObject>(holeObj);
        roleObj->addComponent(role);
        auto s = std::make_shared<stage01>();
        s->riverObject = kestle::Handle<GameObject>(river);
        // Attached only after the rig, role and hole exist, since creation looks for them:
        // mainRole is not assigned here, yet the first test expects it to be found.
        stage = static_cast<stageBase*>(root->addComponent(s));
        view = GameObject::create("view");
        // Without a current view the stage does not move the role, as the NoView gate shows, so
        // the movement tests depend on this line.
        stage->currStageViewObject = kestle::Handle<GameObject>(view);
    }

    // Delivers the queued messages after each step, so what one frame sends has arrived before the
    // next frame starts.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            step();
            QKEventDispatcher::Update();
        }
    }
    glm::vec3 rolePos() const { return roleObj->transform().position(); }

    GameObject* camera = nullptr;
    GameObject* river = nullptr;
    GameObject* roleObj = nullptr;
    GameObject* holeObj = nullptr;
    GameObject* view = nullptr;
    playerHoleRealScript* hole = nullptr;
    stageBase* stage = nullptr;
};

TEST_F(StageController, CreationFindsTheHoleAndPlacesItAndTheRig) {
    EXPECT_EQ(stage->mainRole.get(), roleObj);
    EXPECT_TRUE(stage->mainRoleCharacterController);
    EXPECT_FLOAT_EQ(rolePos().y, 0.0f);
    // The rig takes the role's x and z together with its corrected height, 0 and not the 0.5 it
    // was built with.
    EXPECT_EQ(stage->mainCameraObject->transform().position(), glm::vec3(2, 0, 1));
    EXPECT_FLOAT_EQ(stage->originRiverObjectScale, 3.0f);
    // Level 0: scale 1, camera (0, 10, -8) at 40 degrees, gravity -50, river at the water + 0.5.
    EXPECT_EQ(camera->transform().localPosition(), glm::vec3(0, 10, -8));
    EXPECT_NEAR(camera->transform().localEulerAngles().x, 40.0f, 1e-3f);
    EXPECT_EQ(kestle::Physics::gravity(), glm::vec3(0, -50, 0));
    EXPECT_FLOAT_EQ(river->transform().position().y, -0.5f);
}

TEST_F(StageController, JoystickMovesTheHoleBySpeedAndFrameTime) {
    JoyStick::startDir({0, 0});
    JoyStick::moveDir({0, -40}); // up the screen: world +z
    // Sixty steps make one second. The tolerance of 0.3 below is a little under two frames of
    // travel at about 0.17 each.
    frames(60);
    // Speed of level 0 is 10 units a second.
    EXPECT_NEAR(rolePos().z, 1 + 10.0f, 0.3f);
    EXPECT_NEAR(rolePos().x, 2.0f, 1e-3f);
}

// One condition that blocks movement. The name also becomes part of the test's name, so it must be
// unique and made of letters and digits; close puts a fresh stage into the blocked state.
struct GateCase {
    const char* name;
    void (*close)(stageBase&);
};

class StageGate : public StageController, public ::testing::WithParamInterface<GateCase> {};

// Just one gate is closed on an otherwise movable stage, so standing still can be put down to that
// gate. It is closed before the first frame, as even one frame of movement would exceed the
// tolerance.
TEST_P(StageGate, StopsMovement) {
    GetParam().close(*stage);
    JoyStick::startDir({0, 0});
    JoyStick::moveDir({40, 0});
    const glm::vec3 before = rolePos();
    // With the gate open these frames would carry the role about 5 units.
    frames(30);
    EXPECT_NEAR(glm::distance(rolePos(), before), 0.0f, 1e-4f) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Gates, StageGate,
    ::testing::Values(GateCase{"Paused", [](stageBase& s) { s.pauseResoneDict["dialog"] = "dialog"; }},
                      GateCase{"MovingToNext", [](stageBase& s) { s.bMovingToNext = true; }},
                      GateCase{"LoadingView", [](stageBase& s) { s.bLoadingCurrStageView = true; }},
                      GateCase{"NoView", [](stageBase& s) { s.currStageViewObject.reset(); }},
                      GateCase{"WaitStartGame", [](stageBase& s) { s.bWaitStartGame = true; }},
                      GateCase{"QteExecuting", [](stageBase& s) { s.bQteExecuting = true; }},
                      GateCase{"FishBossFighting", [](stageBase& s) { s.bFishBossFighting = true; }},
                      GateCase{"CannotMove", [](stageBase& s) { s.canMove = false; }},
                      GateCase{"ForcedCamera", [](stageBase& s) { s.bForceCameraMoveToTarget = true; }}),
    [](const auto& info) { return std::string(info.param.name); });

// Reasons are kept by key and not counted: after a, a and b, a single resume of a removes it, the
// unknown one does nothing, and b alone still holds the pause until its own resume.
TEST_F(StageController, PauseReasonsComeAndGoByMessage) {
    QKEventDispatcher::DispatchEvent("MSG_PAUSE_STAGE", std::string("a"));
    QKEventDispatcher::DispatchEvent("MSG_PAUSE_STAGE", std::string("a"));
    QKEventDispatcher::DispatchEvent("MSG_PAUSE_STAGE", std::string("b"));
    QKEventDispatcher::Update();
    EXPECT_TRUE(stage->isPaused());
    QKEventDispatcher::DispatchEvent("MSG_RESUME_STAGE", std::string("a"));
    QKEventDispatcher::DispatchEvent("MSG_RESUME_STAGE", std::string("unknown"));
    QKEventDispatcher::Update();
    EXPECT_TRUE(stage->isPaused());
    QKEventDispatcher::DispatchEvent("MSG_RESUME_STAGE", std::string("b"));
    // This message clears canMove and adds no pause reason, so the stage ends up unpaused but
    // still unable to move.
    QKEventDispatcher::DispatchEvent("MSG_FISH_BOSS_CAN_NOT_MOVE");
    QKEventDispatcher::Update();
    EXPECT_FALSE(stage->isPaused());
    EXPECT_FALSE(stage->canMove);
}

TEST_F(StageController, ReleasedJoystickMakesOneZeroMoveThenNone) {
    JoyStick::startDir({0, 0});
    JoyStick::moveDir({40, 0});
    frames(5);
    JoyStick::endDir();
    // The frame after the release does the single zero move and sets the flag that keeps later
    // frames from moving the role again.
    frames(1);
    EXPECT_TRUE(stage->bHandledNotJoySticker);
    EXPECT_EQ(stage->direction, glm::vec3(0.0f));
    // A hole pushed up by something else is not moved again while the stick is released,
    // but the height clamp still applies.
    roleObj->transform().setPosition({5, 0.05f, 5});
    frames(3);
    // A height of 0.05 is tolerated, while 0.2 and even -0.01 are put back to 0, so the clamp
    // allows a small lift but no sinking.
    EXPECT_EQ(rolePos(), glm::vec3(5, 0.05f, 5));
    roleObj->transform().setPosition({5, 0.2f, 5});
    frames(1);
    EXPECT_FLOAT_EQ(rolePos().y, 0.0f);
    roleObj->transform().setPosition({5, -0.01f, 5});
    frames(1);
    EXPECT_FLOAT_EQ(rolePos().y, 0.0f);
}

TEST_F(StageController, CameraFollowsSmoothly) {
    auto& rig = stage->mainCameraObject->transform();
    // The rig is lifted to 7 while the role stays at 0, so following in the plane and following in
    // height can be told apart.
    rig.setPosition({2, 7, 1});
    roleObj->transform().setPosition({12, 0, 1});
    frames(1);
    const float firstStep = rig.position().x - 2;
    EXPECT_GT(firstStep, 0.0f);
    // Covering less than half of the 10 units in one frame rules out a jump straight to the
    // target.
    EXPECT_LT(firstStep, 10.0f * 0.5f);
    EXPECT_FLOAT_EQ(rig.position().y, 7.0f); // keeps its own height
    frames(120);
    EXPECT_NEAR(rig.position().x, 12.0f, 0.01f);
    EXPECT_EQ(stage->cameraTargetPos, glm::vec3(12, 7, 1));
    // While the flag is true the rig holds its own height; once cleared, the height settles at the
    // role's 0.
    stage->bEnableCameraYFollow = false;
    frames(120);
    EXPECT_NEAR(rig.position().y, 0.0f, 0.01f);
}

// The fields from mode to manual are inputs; scale, offset and gravity are what one adaptHoleScale
// call must produce from them.
struct ScaleCase {
    const char* name;
    int mode;
    int level;
    bool buff;
    bool bigView;
    bool manual;
    float scale;
    glm::vec3 offset;
    float gravity;
};

class HoleScale : public StageController, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(HoleScale, ScaleCameraOffsetAndGravity) {
    const auto& c = GetParam();
    mgrGame::setUsingModeId(c.mode);
    mgrGame::setHoleRealScaleLevel(c.level);
    mgrGame::setBigScaleView(c.bigView);
    // The buff case is the one where the player has none of item 702; holding one gives the plain
    // scale of the level.
    mItem::Inst->setItem("702", c.buff ? 0 : 1);
    // The first argument is false, so the camera takes its offset within the call and can be
    // checked without running frames.
    stage->adaptHoleScale(false, c.manual, false);
    EXPECT_NEAR(roleObj->transform().localScale().x, c.scale, 1e-5f);
    EXPECT_NEAR(holeObj->transform().localScale().z, c.scale, 1e-5f);
    // The river keeps its original scale as a factor: at 1.7 it becomes 5.1.
    EXPECT_NEAR(river->transform().localScale().x, c.scale * 3, 1e-5f);
    const glm::vec3 off = camera->transform().localPosition();
    EXPECT_NEAR(off.x, c.offset.x, 1e-4f);
    EXPECT_NEAR(off.y, c.offset.y, 1e-4f);
    EXPECT_NEAR(off.z, c.offset.z, 1e-4f);
    EXPECT_EQ(kestle::Physics::gravity(), glm::vec3(0, c.gravity, 0));
}

// The buff is added, not multiplied: 1.5 + 0.2 = 1.7, where a factor of 1.2 would give 1.8. The
// manual flag changes the offset in mode 26 but not in mode 0, where level 0 keeps (0, 10, -8).
INSTANTIATE_TEST_SUITE_P(
    Cases, HoleScale,
    ::testing::Values(ScaleCase{"Level0", 0, 0, false, false, false, 1.0f, {0, 10, -8}, -50},
                      ScaleCase{"Level1ZeroGravityIsDefault", 0, 1, false, false, false, 1.5f, {1, 12, -9}, -88},
                      ScaleCase{"BuffAddsFifth", 0, 1, true, false, false, 1.7f, {1, 12, -9}, -88},
                      ScaleCase{"MainGameBigView", 26, 1, false, true, true, 1.5f, {0, 39.8f, -33.4f}, -88},
                      ScaleCase{"MainGameManual", 26, 0, false, false, true, 1.0f, {0, 13.2f, -11.1f}, -50},
                      ScaleCase{"ManualOutsideMainGame", 0, 0, false, false, true, 1.0f, {0, 10, -8}, -50}),
    [](const auto& info) { return std::string(info.param.name); });

// A level without a row leaves the camera offset and gravity that creation set for level 0.
TEST_F(StageController, MissingScaleRowChangesNothing) {
    mgrGame::setHoleRealScaleLevel(40); // no row
    const glm::vec3 before = camera->transform().localPosition();
    stage->adaptHoleScale(false, false, false);
    EXPECT_EQ(camera->transform().localPosition(), before);
    EXPECT_EQ(kestle::Physics::gravity(), glm::vec3(0, -50, 0));
}

TEST_F(StageController, BigEffectMovesTheCameraAfterTheScale) {
    mgrGame::setHoleRealScaleLevel(1);
    // With the first argument true the scale is still applied within the call, but the camera
    // keeps its old offset until a delay has passed.
    stage->adaptHoleScale(true, false, false);
    EXPECT_NEAR(roleObj->transform().localScale().x, 1.5f, 1e-5f);
    EXPECT_EQ(camera->transform().localPosition(), glm::vec3(0, 10, -8));
    frames(15); // 0.25 s: the camera has not started
    EXPECT_EQ(camera->transform().localPosition(), glm::vec3(0, 10, -8));
    // Now 45 frames, or 0.75 s, have passed since the call, enough for the delay and the whole
    // move to level 1's height of 12.
    frames(30);
    EXPECT_NEAR(camera->transform().localPosition().y, 12.0f, 1e-3f);
}

TEST_F(StageController, ColourEffectsShowAtMostThreeUnlessDebugSwitch) {
    auto* effects = GameObject::create("colorEffects");
    for (int i = 0; i < 5; ++i) GameObject::create("eff" + std::to_string(i), effects);
    stage->colorEffectObject = kestle::Handle<GameObject>(effects);
    // Effects are taken in child order, not by count: 0, 2 and 3 fill the three places, 1 is
    // hidden by its zero, and 4 is left out despite having the highest count.
    stage->moneyEffectToRefCountDict = {{"0", 1}, {"1", 0}, {"2", 2}, {"3", 1}, {"4", 5}};
    stage->adaptMoneyEffect();
    std::vector<bool> shown;
    for (int i = 0; i < 5; ++i) shown.push_back(effects->child(i)->activeSelf());
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true, true, false}));
    db::cop_db::b_click_setting_show_debug = 1;
    stage->adaptMoneyEffect();
    EXPECT_TRUE(effects->child(4)->activeSelf());
    // The debug switch is still on, so the limit of three cannot be what hides the effect: a
    // missing key counts as no references.
    stage->moneyEffectToRefCountDict.erase("4");
    stage->adaptMoneyEffect();
    EXPECT_FALSE(effects->child(4)->activeSelf());
}

} // namespace
