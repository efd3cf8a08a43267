// The small scene behaviours: the grid and ring filler, the followers and the state machine.
#include "framework/scene/CameraFollow.h"
#include "framework/scene/DebugBase.h"
#include "framework/scene/FollowTarget.h"
#include "framework/scene/FullLevelGroup.h"
#include "framework/scene/SimpleFSM.h"

#include "platform/kestle/GameObject.h"
#include "platform/kestle/Template.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the scene behaviours on real engine objects: a test creates game objects, adds the
// component, sets its public fields, and reads back transforms, names or a trace. The grid filler
// and the state machine are called directly, while the two followers do their work as frames run.
// The followers get their target before the first frame, so that their first update has something
// to follow.
class SceneBehaviourTest : public hole::test::EngineTest {};

std::shared_ptr<kestle::Template> cube() {
    auto t = kestle::Template::fromJson(kestle::Json{{"name", "Cube"}}, "test:Cube");
    EXPECT_TRUE(t);
    return t;
}

TEST_F(SceneBehaviourTest, FullRectPlacesAGridNumberedAcrossThenDown) {
    auto* obj = kestle::GameObject::create("Group");
    auto* g = obj->addComponent<FullLevelGroup>();
    g->FullPrefab = cube();
    g->w = 2;
    g->h = 3;
    g->fullRect();
    // A reference to the live child list, so the children added by fullCircle below show up
    // without fetching it again.
    const auto& kids = obj->children();
    ASSERT_EQ(kids.size(), 6u);
    // Cells are one unit apart starting at (-w/2, -h/2), here (-1, -1.5), and z moves fastest:
    // child 2 is at z -0.5 with x still -1, and child 4 starts the next x.
    const std::vector<glm::vec3> want = {{-1, 0, -1.5f}, {-1, 0, -0.5f}, {-1, 0, 0.5f},
                                         {0, 0, -1.5f},  {0, 0, -0.5f},  {0, 0, 0.5f}};
    for (size_t i = 0; i < kids.size(); ++i) {
        EXPECT_EQ(kids[i]->name(), "Cube" + std::to_string(i + 1));
        EXPECT_NEAR(kids[i]->transform().localPosition().x, want[i].x, 1e-5);
        EXPECT_NEAR(kids[i]->transform().localPosition().z, want[i].z, 1e-5);
    }
    g->circleList = {{2, 4}};
    g->fullCircle(); // numbered on
    ASSERT_EQ(kids.size(), 10u);
    EXPECT_EQ(kids[6]->name(), "Cube7");
    // The circle entry reads as radius 2 with 4 items: the first sits at z 2 and the second at x
    // 2, a quarter turn on.
    EXPECT_NEAR(kids[6]->transform().localPosition().z, 2, 1e-5);
    EXPECT_NEAR(kids[7]->transform().localPosition().x, 2, 1e-5);
}

TEST_F(SceneBehaviourTest, CameraFollowJumpsWithLerpOneAndNeverMovesWithZero) {
    auto* target = kestle::GameObject::create("Target");
    target->transform().setPosition({3, 5, 7});
    for (float lerp : {1.0f, 0.0f}) {
        auto* cam = kestle::GameObject::create("Cam");
        auto* f = cam->addComponent<CameraFollow>();
        f->target = kestle::Handle<kestle::Transform>(&target->transform());
        f->dis = 10;
        f->lockY = true;
        f->offset = {0, 2, 0};
        f->lerp = lerp;
        runFrames(2);
        const glm::vec3 p = cam->transform().position();
        if (lerp == 1.0f) {
            // With lerp 1 the camera reaches its goal at once: x 3 from the target, y 0 + 2 from
            // the offset, z 7 - 10 = -3 from the distance.
            EXPECT_NEAR(p.x, 3, 1e-4);
            EXPECT_NEAR(p.y, 2, 1e-4); // the target's height is taken as 0
            EXPECT_NEAR(p.z, -3, 1e-4);
        } else {
            EXPECT_NEAR(glm::length(p), 0, 1e-5);
        }
    }
}

TEST_F(SceneBehaviourTest, FollowTargetSitsBelowItsTarget) {
    auto* target = kestle::GameObject::create("Target");
    target->transform().setPosition({1, 2, 3});
    auto* obj = kestle::GameObject::create("Shadow");
    auto* f = obj->addComponent<FollowTarget>();
    f->offset = {9, 9, 9}; // replaced when it starts
    f->target = kestle::Handle<kestle::Transform>(&target->transform());
    runFrames(1);
    // The height is the target's 2 less 1.1, so the 9s set above play no part in it.
    EXPECT_NEAR(obj->transform().position().y, 0.9f, 1e-5);
    EXPECT_NEAR(obj->transform().position().x, 1, 1e-5);
}

TEST_F(SceneBehaviourTest, StateMachineSwitchesRunsExecuteAndRefusesUnknownStates) {
    std::vector<std::string> trace;
    SimpleFSM fsm(false);
    fsm.registerState(
        "a", [&](const std::any& d) { trace.push_back("enter a " + std::any_cast<std::string>(d)); },
        [&](float) { trace.push_back("exec a"); }, [&] { trace.push_back("leave a"); });
    fsm.registerState("b", [&](const std::any&) {
        trace.push_back("enter b");
        // Asks for a change from inside an enter callback. The next updateState carries it out,
        // rather than this one nesting a second switch.
        fsm.setNextState("a", std::string("again"));
    });
    // An unknown name is logged and leaves the machine where it was, here in ST_NONE.
    fsm.setNextState("zzz");
    EXPECT_TRUE(log().contains("FSM.setNextState[zzz is not exist."));
    EXPECT_EQ(fsm.getState(), SimpleFSM::ST_NONE);

    fsm.setNextState("a", std::string("x"));
    fsm.updateState(0.1f);
    fsm.updateState(0.1f);
    fsm.setNextState("b");
    fsm.updateState(0.1f); // enter b asks for a: execute skipped
    fsm.updateState(0.1f);
    EXPECT_EQ(trace, (std::vector<std::string>{"enter a x", "exec a", "exec a", "leave a", "enter b", "enter a again",
                                               "exec a"}));
    EXPECT_EQ(fsm.getLastState(), "b");

    fsm.registerState("a");
    EXPECT_TRUE(log().contains("警告] FSMObject.registerState state override!a"));
    fsm.dispose();
    fsm.updateState(0.1f);
    EXPECT_EQ(trace.size(), 7u);
}

} // namespace
