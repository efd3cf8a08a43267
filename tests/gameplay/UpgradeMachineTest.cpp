// The upgrade machine of the authored template: the hole driving in and out of its
// trigger sends one enter and one exit message (through the physics step), colliders of
// other objects, the hole's own child checks included, send nothing; the two parts bob
// with their offsets, the second one 1.0666667 s later, with a period of 1.6 s; and the
// loops end with the machine.
#include "MoneyFixture.h"

#include "gameplay/money/UpgradeMachineScript.h"
#include "gameplay/stage/PhysicsLayers.h"

#include "platform/kestle/Template.h"
#include "platform/kestle/Time.h"
#include "platform/kestle/physics/RigidBody.h"
#include "platform/kestle/physics/SphereCollider.h"
#include "platform/tween/Tweens.h"

#include <cmath>

namespace {

using gameplay_test::MoneyFixture;
using kestle::GameObject;
using progress_test::MessageLog;

constexpr const char* kEnter = "MSG_ENTER_UPGRADE_MACHINE";
constexpr const char* kExit = "MSG_EXIT_UPGRADE_MACHINE";

class UpgradeMachine : public MoneyFixture {
protected:
    void SetUp() override {
        MoneyFixture::SetUp();
        gameplay::setupPhysicsLayers();
        machineRoot = instance("Assets/Game/res/UpgradeArea.prefab");
        ASSERT_TRUE(machineRoot);
        machine = machineRoot->getComponentInChildren<UpgradeMachineScript>();
        ASSERT_TRUE(machine);
    }
    // A trigger sphere far from the machine, on `obj`.
    static kestle::SphereCollider* sphere(GameObject& obj) {
        auto* c = obj.addComponent<kestle::SphereCollider>();
        c->setIsTrigger(true);
        c->setRadius(1.0f);
        obj.transform().setPosition({0, 0.5f, 40});
        return c;
    }
    glm::vec3 localOf(const char* part) { return machineRoot->findInChildren(part)->transform().localPosition(); }

    GameObject* machineRoot = nullptr;
    UpgradeMachineScript* machine = nullptr;
};

TEST_F(UpgradeMachine, TheHoleDrivingInAndOutSendsOneEnterAndOneExit) {
    auto* hole = makeHole();
    sphere(hole->gameObject());
    // A child check of the hole, with a body of its own, and some other object.
    auto* check = GameObject::create("EatCheck", &hole->gameObject());
    sphere(*check);
    check->addComponent<kestle::RigidBody>()->setIsKinematic(true);
    auto* other = GameObject::create("prop");
    sphere(*other);
    runFrames(2);

    MessageLog msgs({kEnter, kExit});
    auto drive = [&](GameObject& o, glm::vec3 to) {
        o.transform().setPosition(to);
        runFrames(5);
        pump();
    };
    drive(*other, {0, 0.5f, 0});
    drive(*other, {0, 0.5f, 40});
    EXPECT_TRUE(msgs.names.empty()) << "another object's collider";

    drive(hole->gameObject(), {0.5f, 0.5f, 0.5f});
    EXPECT_EQ(msgs.names, std::vector<std::string>({kEnter})) << "the hole and its check are both inside now";
    drive(hole->gameObject(), {1.0f, 0.5f, 0.0f}); // moving inside sends nothing
    drive(hole->gameObject(), {0, 0.5f, 40});
    EXPECT_EQ(msgs.names, std::vector<std::string>({kEnter, kExit}));
    EXPECT_TRUE(log().contains("UpgradeMachineScript roleEnter"));
}

TEST_F(UpgradeMachine, PartsBobByTheirOffsetsTheSecondLaterWithAPeriodOfOnePointSixSeconds) {
    const glm::vec3 u0 = localOf("u"), p0 = localOf("p");
    EXPECT_EQ(machineRoot->findInChildren("u")->transform().localScale(), glm::vec3(1.0f)) << "parts rest at scale 1";
    constexpr float dt = 1.0f / 300.0f;
    auto runTo = [&](float t) {
        while (kestle::Time::time() + dt / 2 < t) step(dt);
    };
    // The first part rises at once; the second waits 1.0666667 s.
    const float u = UpgradeMachineScript::kUOffset.y, p = UpgradeMachineScript::kPOffset.y;
    auto uAt = [&] { return localOf("u").y - u0.y; };
    auto pAt = [&] { return localOf("p").y - p0.y; };
    // The first part rises at once; the second waits 1.0666667 s.
    runTo(0.8f);
    EXPECT_NEAR(uAt(), u, 1e-4f);
    EXPECT_NEAR(localOf("u").x - u0.x, UpgradeMachineScript::kUOffset.x, 1e-4f);
    EXPECT_FLOAT_EQ(pAt(), 0.0f);
    // Then each swings down by twice its offset in 0.8 s and back in 0.8 s, for ever.
    const float second = UpgradeMachineScript::kSecondPartDelay + 0.8f;
    struct Mark {
        float t, u, p;
    };
    for (const Mark& m : {Mark{1.6f, -u, NAN}, Mark{second, NAN, p}, Mark{2.4f, u, NAN}, Mark{second + 0.8f, NAN, -p},
                          Mark{3.2f, -u, NAN}, Mark{second + 1.6f, NAN, p}, Mark{4.0f, u, NAN}}) {
        runTo(m.t);
        if (!std::isnan(m.u)) {
            EXPECT_NEAR(uAt(), m.u, 1e-4f) << m.t;
        } else {
            EXPECT_NEAR(pAt(), m.p, 1e-4f) << m.t;
            const float x = m.p > 0 ? UpgradeMachineScript::kPOffset.x : -UpgradeMachineScript::kPOffset.x;
            EXPECT_NEAR(localOf("p").x - p0.x, x, 1e-4f) << m.t;
        }
    }
}

TEST_F(UpgradeMachine, AMachineWithOnlyItsSecondPartStartsLaterAndItsLoopsEndWithIt) {
    machine->uObj = {};
    const glm::vec3 u0 = localOf("u");
    runFrames(60);
    EXPECT_EQ(localOf("u"), u0) << "no uObj: that part stays";
    runFrames(70);
    ASSERT_TRUE(machine->listTmpSeq);
    EXPECT_FALSE(machine->listTmpSeq->empty());
    auto* p = machineRoot->findInChildren("p");
    EXPECT_TRUE(tween::isTweening(&p->transform()));

    const std::vector<tween::SequencePtr> loops = *machine->listTmpSeq;
    kestle::destroyImmediate(machineRoot);
    for (const auto& s : loops) EXPECT_TRUE(s->isKilled());
    EXPECT_EQ(tween::Manager::inst().activeCount(), 0u);
}

} // namespace
