// The base stage and the first common stage view as the game loads them: the joystick
// is driven through Input (the desktop key path) for a few seconds, the hole drives onto
// props, and every prop it swallows is reported once with "MSG_OBJECT_EATED_SUCCESSED".
#include "GameplayFixture.h"

#include "gameplay/eat/EatableActiveSet.h"
#include "gameplay/eat/EatableObjectScript.h"
#include "gameplay/joystick/JoyStick.h"
#include "gameplay/props/BrigeScript.h"
#include "gameplay/stage/LevelViewScript.h"
#include "gameplay/stage/PhysicsLayers.h"
#include "gameplay/stage/stageBase.h"

#include "platform/kestle/Input.h"
#include "platform/kestle/Template.h"

#include <set>

namespace {

using gameplay_test::GameplayFixture;
using kestle::GameObject;
using progress_test::MessageLog;

const bool kRunStateReset = (hole::test::registerStateReset([] { EatableActiveSet::reset(); }), true);

// Feeds the joystick from the keyboard every frame, as the desktop path does.
struct DesktopStick : kestle::Behaviour {
    void onFrame() override { JoyStick::updateByTouch(); }
};

class StageRun : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        gameplay::setupPhysicsLayers();
    }
    GameObject* load(const std::string& address) {
        std::string error;
        auto t = kestle::Template::load(address, &error);
        EXPECT_TRUE(t) << error;
        return t ? t->instantiate() : nullptr;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            step();
            QKEventDispatcher::Update();
        }
    }
};

TEST_F(StageRun, BaseStageAndFirstViewLoadAndTheHoleSwallowsProps) {
    auto* stageObj = load("Assets/Game/res/stage/stage01");
    auto* viewObj = load("Assets/Game/res/stage/common_stage1.prefab");
    ASSERT_TRUE(stageObj && viewObj);
    auto* stage = stageObj->getComponent<stageBase>();
    ASSERT_TRUE(stage);
    ASSERT_TRUE(stage->mainRoleCharacterController);
    ASSERT_TRUE(stage->mainCameraObject);
    auto* view = viewObj->getComponent<LevelViewScript>();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->brigeObject->getComponent<BrigeScript>()->brigeObjects.size(), 15u);
    stage->currStageViewObject = kestle::Handle<GameObject>(viewObj);
    GameObject::create("stick")->addComponent<DesktopStick>();

    MessageLog msgs({"MSG_OBJECT_EATED_SUCCESSED"});
    frames(5);
    // Up the screen (W) for 0.8 s at speed 10: onto the prop at (0, 8).
    kestle::Input::pressKey(kestle::Key::W);
    frames(48);
    kestle::Input::releaseKey(kestle::Key::W);
    frames(60);
    // Then right (D) along the row for 0.6 s, and wait.
    kestle::Input::pressKey(kestle::Key::D);
    frames(36);
    kestle::Input::releaseKey(kestle::Key::D);
    frames(120);

    auto props = viewObj->getComponentsInChildren<EatableObjectScript>(true);
    std::set<EatableObjectScript*> eaten;
    for (auto* p : props)
        if (p->bEated) eaten.insert(p);
    ASSERT_GE(eaten.size(), 1u);
    std::set<EatableObjectScript*> reported;
    for (const auto& payload : msgs.payloads) reported.insert(std::any_cast<EatableObjectScript*>(payload));
    EXPECT_EQ(msgs.names.size(), reported.size()); // once each
    EXPECT_EQ(reported, eaten);
    for (auto* p : eaten) EXPECT_FALSE(p->gameObject().activeSelf());
    // The hole went where the stick sent it.
    EXPECT_GT(stage->mainRole->transform().position().z, 6.0f);
    EXPECT_GT(stage->mainRole->transform().position().x, 4.0f);
}

} // namespace
