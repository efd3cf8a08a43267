// The start-up helper behaviours: a click ray that reports the collider it hits, the
// animator driver (a negative speed restores the speed the animator woke with, a pose
// held by a tiny speed), the capsule fitter, and the test starter's bridge and timed load.
#include "framework/scene/SceneHelpers.h"

#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "platform/kestle/AnimatorController.h"
#include "platform/kestle/Camera.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Input.h"
#include "platform/kestle/Application.h"
#include "platform/kestle/physics/BoxCollider.h"
#include "platform/kestle/physics/CapsuleCollider.h"
#include "platform/kestle/physics/Physics.h"
#include "qksdk/Wasm/QKJSBridge.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace {

using kestle::GameObject;

// Checks the helper components by feeding them input and frames, then reading back messages,
// animator state, capsule sizes and log lines. Clicks travel from the simulated mouse through a
// ray to a collider, and come out as dispatcher messages carrying the hit. Components act at two
// moments that the tests keep apart: some work is done as soon as the component is added, the rest
// on later frames or calls. The event dispatcher is shared state, so it is reset before the engine
// is torn down.
class SceneHelpers : public hole::test::EngineTest {
protected:
    void TearDown() override {
        QKEventDispatcher::reset();
        EngineTest::TearDown();
    }
};

struct Clicks : IEventListener {
    bool isListenerValid() override { return true; }
    std::vector<std::string> seen; // message: hit object's name
};

TEST_F(SceneHelpers, ColliderEventReportsTheColliderUnderAPressAndARelease) {
    auto* cam = GameObject::create("Camera");
    cam->setTag("MainCamera");
    cam->addComponent<kestle::Camera>();
    // The camera looks along +z, so from z -10 the middle of the screen points at the crate at the
    // origin.
    cam->transform().setPosition({0, 0, -10});
    auto* box = GameObject::create("crate");
    box->addComponent<kestle::BoxCollider>();
    GameObject::create("clicks")->addComponent<ColliderEvent>();
    Clicks clicks;
    for (const char* m : {BASE_MSG::MSG_ON_CLICK_COLLIDER_DOWN, BASE_MSG::MSG_ON_CLICK_COLLIDER_UP})
        QKEventDispatcher::RegisterEvent(m, &clicks, [&clicks, m](const std::any& d) {
            // The pointer form of any_cast gives null for another payload type instead of
            // throwing, so a wrong payload is recorded as a question mark.
            const auto* hit = std::any_cast<kestle::RaycastHit>(&d);
            clicks.seen.push_back(std::string(m) + ":" + (hit && hit->gameObject() ? hit->gameObject()->name() : "?"));
        });
    runFrames(2);
    const glm::vec2 centre(kestle::Screen::width() * 0.5f, kestle::Screen::height() * 0.5f);
    kestle::Input::setMousePosition(centre);
    kestle::Input::setMouseButton(0, true);
    runFrames(3); // held: one report only
    kestle::Input::setMouseButton(0, false);
    runFrames(1);
    EXPECT_EQ(clicks.seen, (std::vector<std::string>{"MSG_ON_CLICK_COLLIDER_DOWN:crate", "MSG_ON_CLICK_COLLIDER_UP:crate"}));
    EXPECT_TRUE(log().contains("click...crate"));

    // A press that hits no collider sends no message, so the count stays at the two from before.
    kestle::Input::setMousePosition({1, 1}); // nothing there
    kestle::Input::setMouseButton(0, true);
    runFrames(1);
    EXPECT_EQ(clicks.seen.size(), 2u);
}

TEST_F(SceneHelpers, AnimPlayerRestoresTheWakeSpeedAndHoldsAPose) {
    auto* unit = GameObject::create("unit");
    auto* anim = unit->addComponent<kestle::Animator>();
    anim->controller = kestle::AnimatorController::fromJson(kestle::Json::parse(R"({"layers": [{"name": "Base",
        "defaultState": "idle", "states": [{"name": "idle", "duration": 1, "loop": true},
                                           {"name": "run", "duration": 1, "loop": true}]}]})"));
    // The speed has to be set before AnimPlayer is added, because the player stores it at that
    // moment, before a frame has run.
    anim->speed = 0.75f;
    auto* player = unit->addComponent<AnimPlayer>();
    EXPECT_FLOAT_EQ(player->animOriginSpeed, 0.75f);
    runFrames(1);

    player->playAnim("run", 0.25f, 2.0f);
    EXPECT_FLOAT_EQ(anim->speed, 2.0f);
    EXPECT_EQ(anim->currentState().name, "run");
    // A negative speed asks for the stored 0.75 again; it does not play backwards.
    player->playAnim("idle", 0, -1);
    EXPECT_FLOAT_EQ(anim->speed, 0.75f);
    player->playAnim("", 0, 3.0f); // no name: nothing
    EXPECT_FLOAT_EQ(anim->speed, 0.75f);

    player->simulate("run", 0.5f);
    // Sixty frames are a full second, as long as the state itself, yet the pose must still be half
    // way.
    runFrames(60);
    EXPECT_EQ(anim->currentState().name, "run");
    EXPECT_NEAR(anim->currentState().normalizedTime, 0.5f, 1e-3f);

    // Without an animator nothing happens.
    auto* bare = GameObject::create("bare")->addComponent<AnimPlayer>();
    bare->playAnim("run", 0, 1);
    bare->setTrigger("go");
    EXPECT_FALSE(bare->_animator);
}

TEST_F(SceneHelpers, AutoAddComponentFitsTheCapsuleAndMainTestStartsItsTimedLoad) {
    auto* figure = GameObject::create("figure");
    auto* capsule = figure->addComponent<kestle::CapsuleCollider>();
    figure->addComponent<AutoAddComponent>();
    runFrames(1);
    EXPECT_FLOAT_EQ(capsule->height(), 2.995331f);
    EXPECT_EQ(capsule->center(), glm::vec3(0, 1.415061f, 0));

    auto* starter = GameObject::create("Main")->addComponent<MainTest>();
    // The bridge is there as soon as MainTest is added, before a frame or StartGame.
    EXPECT_TRUE(starter->gameObject().getComponent<QKSDK::Wasm::Velk2JavaScript>());
    starter->StartGame();
    runFrames(170); // 2.83 s
    EXPECT_FALSE(log().contains("---> time out"));
    // 190 frames make about 3.17 s, so the timer has to fire between 2.83 s and there; the ten
    // frames after that give the load time to answer.
    runFrames(20);
    EXPECT_TRUE(log().contains("---> time out"));
    runFrames(10);
    // This fixture has no bundle manager: the load answers nothing and says so.
    EXPECT_TRUE(log().contains("loaded fail"));
    EXPECT_FALSE(log().contains("loaded suc"));
}

} // namespace
