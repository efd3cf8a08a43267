// The donut mode's objects touched by the hole's eat trigger: the common rule (camera
// step, preset object, hole level), the burning tree whose branches drop their fruit,
// the bird's paper, and the carrot carried by the hole until rabbits of both kinds free
// its fragments.
#include "modes/donut/DonutObjects.h"

#include "tests/gameplay/GameplayFixture.h"

#include "gameplay/hole/playerHoleRealScript.h"
#include "gameplay/stage/PhysicsLayers.h"

#include "progress/mgrGame.h"

#include "framework/event/QKEventDispatcher.h"
#include "platform/kestle/physics/BoxCollider.h"
#include "platform/kestle/physics/CapsuleCollider.h"
#include "platform/kestle/physics/RigidBody.h"
#include "platform/kestle/physics/SphereCollider.h"

namespace {

using kestle::GameObject;

// Contacts are made by calling onContactBegin with a collider, so the tests decide when a touch
// happens and do not depend on physics to bring the objects together.
class DonutObjects : public gameplay_test::GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        gameplay::setupPhysicsLayers();
        // These values are static and outlive a test, so each test starts by setting them again.
        mgrGame::usingModeId = 12;
        mgrGame::donutCameraStep = 0;
        mgrGame::setHoleRealScaleLevel(0);
        auto* holeObj = GameObject::create("hole");
        hole = holeObj->addComponent<playerHoleRealScript>();
        auto* check = GameObject::create("EatCheck", holeObj);
        // The layer is what marks this collider as the hole's eat trigger; the stranger's collider
        // goes without it.
        check->setLayer(gameplay::kLayerHoleHitEatCheck);
        eatCheck = check->addComponent<kestle::SphereCollider>();
        eatCheck->setIsTrigger(true);
        auto* other = GameObject::create("stranger");
        otherLayer = other->addComponent<kestle::SphereCollider>();
    }
    // Collider and body are in place before the script is added. The body is kinematic and without
    // gravity, so the object stays where it is until a script releases it.
    template <class T> T* object(const std::string& name, GameObject* parent = nullptr) {
        auto* o = GameObject::create(name, parent);
        o->addComponent<kestle::BoxCollider>();
        auto* b = o->addComponent<kestle::RigidBody>();
        b->setIsKinematic(true);
        b->setUseGravity(false);
        return o->addComponent<T>();
    }
    void seconds(float s) {
        // Runs at 50 frames a second; the added half rounds to the nearest whole frame, so 0.4 s
        // is 20 frames. Dispatched events wait in a queue, and Update delivers them after each
        // frame.
        for (int i = 0; i < static_cast<int>(s * 50.0f + 0.5f); ++i) {
            runFrames(1, 0.02f);
            QKEventDispatcher::Update();
        }
    }
    playerHoleRealScript* hole = nullptr;
    kestle::SphereCollider* eatCheck = nullptr;
    kestle::SphereCollider* otherLayer = nullptr;
};

TEST_F(DonutObjects, TheCommonRuleWaitsForTheStepThePresetObjectAndTheHolesLevel) {
    const struct {
        const char* name;
        int step, objectStep;
        bool presetShown;
        int level, need;
        bool falls;
    } cases[] = {
        {"plain", 0, 0, false, 0, 0, true},
        {"before its step", 0, 1, false, 0, 0, false},
        {"at its step", 1, 1, false, 0, 0, true},
        {"preset object still there", 2, 0, true, 5, 0, false},
        {"hole too small", 0, 0, false, 2, 3, false},
        {"hole big enough", 0, 0, false, 3, 3, true},
    };
    // Each case breaks at most one condition. In "preset object still there" the step and the
    // level are both more than enough, so the active preset alone stops the fall; in the other
    // cases the preset is inactive and does not count.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mgrGame::donutCameraStep = c.step;
        mgrGame::setHoleRealScaleLevel(c.level);
        auto* d = object<DonutEatableObjectScript>(c.name);
        d->cameraStep = c.objectStep;
        d->eatableNeedHoleScaleLevel = c.need;
        auto* preset = GameObject::create("preset");
        preset->setActive(c.presetShown);
        d->presetEatObject = kestle::Handle<GameObject>(preset);
        // Gives the new script a frame to begin before it is touched.
        runFrames(1);
        d->onContactBegin(*eatCheck);
        EXPECT_EQ(d->bHiting, c.falls);
    }
}

TEST_F(DonutObjects, ABurningHoleLightsTheTreeWhoseBranchesDropTheirFruitOneByOne) {
    auto* tree = object<DonutTreeEatableObjectScript>("tree");
    std::vector<DonutTreeFruitEatableObjectScript*> fruits;
    for (int i = 0; i < 2; ++i) {
        // The branches are children of the tree, while the fruits stand apart and are tied to
        // their branch only by the handle.
        auto* branch = GameObject::create("branch" + std::to_string(i), &tree->gameObject())
                           ->addComponent<DonutTreeChildTriggerObjectScript>();
        auto* fruit = object<DonutTreeFruitEatableObjectScript>("fruit" + std::to_string(i));
        branch->relateFruitScript = kestle::Handle<DonutTreeFruitEatableObjectScript>(fruit);
        tree->childTreeScriptArr.emplace_back(branch);
        fruits.push_back(fruit);
    }
    runFrames(1);

    tree->onContactBegin(*eatCheck); // a hole that does not burn: nothing
    EXPECT_FALSE(tree->bFiring);
    fruits[0]->onContactBegin(*eatCheck); // a fruit on its branch cannot be swallowed
    EXPECT_FALSE(fruits[0]->bHiting);

    // Set directly, as nothing in this test makes the hole catch fire.
    hole->bShowingFire = true;
    tree->onContactBegin(*otherLayer); // only the eat trigger counts
    EXPECT_FALSE(tree->bFiring);
    tree->onContactBegin(*eatCheck);
    EXPECT_TRUE(tree->bFiring);
    EXPECT_FALSE(tree->bHiting); // its branches still stand
    // Shorter than the earliest delay of 0.5 s plus the burn, so no fruit can have dropped yet.
    seconds(0.4f);
    EXPECT_FALSE(fruits[0]->bFiring);
    // Together with the 0.4 s before, 5.4 s have passed, more than the longest case of 2 s delay
    // and 3 s of burning. The checks hold whatever delays were drawn.
    seconds(2.0f + 3.0f); // each branch catches fire 0.5 to 2 s later and burns 3 s
    for (auto* f : fruits) {
        EXPECT_TRUE(f->bFiring);
        // Dropping means handing the fruit to physics: the kinematic hold made by object() is
        // lifted and gravity is switched on.
        auto* body = f->getComponent<kestle::RigidBody>();
        EXPECT_FALSE(body->isKinematic());
        EXPECT_TRUE(body->useGravity());
    }
    for (const auto& b : tree->childTreeScriptArr) {
        EXPECT_TRUE(b->bFired);
        EXPECT_FALSE(b->gameObject().activeSelf());
    }
    fruits[0]->onContactBegin(*eatCheck);
    EXPECT_TRUE(fruits[0]->bHiting);
    // The first touch only lit the tree. With every branch burnt away, the next one makes it fall.
    tree->onContactBegin(*eatCheck);
    EXPECT_TRUE(tree->bHiting);
}

TEST_F(DonutObjects, ATreeWithoutBranchesCatchesFireAndFallsInTheSameTouch) {
    auto* tree = object<DonutTreeEatableObjectScript>("bare");
    runFrames(1);
    hole->bShowingFire = true;
    // There is no branch to wait for, so the contact that lights the tree can go straight on to
    // the common rule.
    tree->onContactBegin(*eatCheck);
    EXPECT_TRUE(tree->bFiring);
    EXPECT_TRUE(tree->bHiting);
}

TEST_F(DonutObjects, ABirdDropsOnePaperAtATimeBeforeItsStep) {
    auto* nest = GameObject::create("nest");
    // Serves as the pattern for the papers: it stays inactive outside the nest, and what the bird
    // drops appears under the nest, the bird's parent.
    auto* paper = object<DonutEatableObjectScript>("paper");
    paper->flagUniqueId = 3;
    paper->gameObject().setActive(false);
    auto* bird = object<DonutBirdEatableObjectScript>("bird", nest);
    bird->cameraStep = 1;
    bird->paperObject = kestle::Handle<GameObject>(&paper->gameObject());
    runFrames(1);
    // Counts the active eatable objects under the nest and takes off one for the bird itself.
    auto papers = [nest] { return static_cast<int>(nest->getComponentsInChildren<DonutEatableObjectScript>(false).size()) - 1; };

    bird->onContactBegin(*eatCheck);
    EXPECT_EQ(papers(), 1);
    EXPECT_FALSE(bird->bHiting); // not before its step
    bird->onContactBegin(*eatCheck);
    EXPECT_EQ(papers(), 1); // its paper is still waiting
    // Reports a swallowed object with flag 3, the paper's own flag, which lets the bird drop
    // another. The event is only queued here and reaches the bird in Update.
    QKEventDispatcher::DispatchEvent("DONUT_EATED_OBJECT_FLAG_UNIQUE_COUNT_CHANGED", 3);
    QKEventDispatcher::Update();
    bird->onContactBegin(*eatCheck);
    EXPECT_EQ(papers(), 2);

    // Clears the second paper as well, so that the step alone can be the reason why no third one
    // follows.
    QKEventDispatcher::DispatchEvent("DONUT_EATED_OBJECT_FLAG_UNIQUE_COUNT_CHANGED", 3);
    QKEventDispatcher::Update();
    mgrGame::donutCameraStep = 1;
    hole->bShowingFire = true;
    bird->onContactBegin(*eatCheck);
    EXPECT_EQ(papers(), 2); // no paper from its step on
    EXPECT_TRUE(bird->bFiring);
    EXPECT_TRUE(bird->bHiting);
}

TEST_F(DonutObjects, TheCarrotIsCarriedUntilRabbitsOfBothKindsFreeItsFragments) {
    auto* field = GameObject::create("field");
    auto* carrotObj = GameObject::create("carrot", field);
    carrotObj->transform().setPosition({5, 0, 5});
    carrotObj->addComponent<kestle::CapsuleCollider>()->setIsTrigger(true);
    // The fragments are children of the carrot and exist before its script is added; by the end of
    // the first frame the script has listed all three.
    for (int i = 0; i < 3; ++i) object<DonutCarrotFragmentEatableObjectScript>("fragment" + std::to_string(i), carrotObj);
    auto* carrot = carrotObj->addComponent<DonutCarrotTriggerObjectScript>();
    carrot->eatableNeedHoleScaleLevel = 2;
    auto* pen = object<DonutCarrotRabbitInPenEatableObjectScript>("pen");
    auto* hill = object<DonutCarrotRabbitInHillEatableObjectScript>("hill");
    pen->carrotTriggerScript = hill->carrotTriggerScript = kestle::Handle<DonutCarrotTriggerObjectScript>(carrot);
    runFrames(1);
    ASSERT_EQ(carrot->fragmentScriptList.size(), 3u);
    auto* penCollider = pen->getComponent<kestle::BoxCollider>();
    auto* hillCollider = hill->getComponent<kestle::BoxCollider>();

    carrot->onContactBegin(*eatCheck); // too small a hole
    // Comes before the carrot is taken and must leave no trace, or the pen rabbit's later contact
    // would be ignored as a repeat.
    carrot->onContactBegin(*penCollider); // rabbits count only once it is carried
    EXPECT_FALSE(carrot->bHoleHited);
    EXPECT_FALSE(carrot->bRabbitPenHited);
    EXPECT_FALSE(carrot->fragmentScriptList[0]->bUnlocked);

    mgrGame::setHoleRealScaleLevel(2);
    carrot->onContactBegin(*eatCheck);
    EXPECT_TRUE(carrot->bHoleHited);
    // Being picked up also sets the radius of the carrot's trigger.
    EXPECT_FLOAT_EQ(carrotObj->getComponent<kestle::CapsuleCollider>()->radius(), 0.85f);
    hole->transform().setPosition({-3, 0, 8});
    runFrames(1);
    EXPECT_EQ(carrotObj->transform().position(), (glm::vec3{-3, 0, 8})); // carried
    seconds(1.6f); // the rabbits' loop: both walk to the hole now
    EXPECT_TRUE(pen->bMoving || pen->dirMove != glm::vec3(0.0f));
    // A positive dot product means the rabbit's direction is less than 90 degrees off the line to
    // the hole, so it comes nearer; the exact path is left open.
    EXPECT_GT(glm::dot(pen->dirMove, glm::vec3(-3, 0, 8) - pen->transform().position()), 0.0f);

    carrot->onContactBegin(*penCollider);
    // The first kind frees fragment 0 only, and the second kind frees the two that remain.
    EXPECT_TRUE(carrot->fragmentScriptList[0]->bUnlocked);
    EXPECT_FALSE(carrot->fragmentScriptList[1]->bUnlocked);
    // Out from under the carrot, a freed fragment no longer moves along with it.
    EXPECT_EQ(carrot->fragmentScriptList[0]->gameObject().parent(), field); // left for the carrot's parent
    carrot->onContactBegin(*penCollider); // a kind counts once
    EXPECT_FALSE(carrot->fragmentScriptList[1]->bUnlocked);
    carrot->onContactBegin(*hillCollider);
    for (const auto& f : carrot->fragmentScriptList) EXPECT_TRUE(f->bUnlocked);
    // Moves the hole away so that a carrot still being carried would show up at (9, 0, 9).
    hole->transform().setPosition({9, 0, 9});
    runFrames(1);
    EXPECT_EQ(carrotObj->transform().position(), (glm::vec3{-3, 0, 8})); // no longer carried

    // A freed fragment can be swallowed; a locked one could not.
    carrot->fragmentScriptList[1]->onContactBegin(*eatCheck);
    EXPECT_TRUE(carrot->fragmentScriptList[1]->bHiting);
}

} // namespace
