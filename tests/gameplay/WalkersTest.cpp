// The walkers of modes 18 and 19 against the real physics and tweens: a small man
// reached by the hole's opening falls and is reported swallowed once (pulled towards
// the centre only at experience 1); walks at a speed of zero or below still take time;
// the wide ring makes a man flee inside his area; the saucer beams up only men of its
// level and shakes the others; a walker destroyed half-way is skipped; the templates load.
#include "WalkerFixture.h"

#include "gameplay/eat/EatableActiveSet.h"
#include "gameplay/eat/RenderQueues.h"
#include "gameplay/hole/playerHoleRealScript.h"
#include "gameplay/stage/PhysicsLayers.h"
#include "gameplay/walkers/EatableObjectScriptSmallMan.h"
#include "gameplay/walkers/EatableObjectScriptUFO.h"
#include "gameplay/walkers/UFOEatHolderScript.h"

#include "progress/mItem.h"
#include "progress/mgrGame.h"

#include "platform/kestle/Animator.h"
#include "platform/kestle/MeshRenderer.h"
#include "platform/kestle/Template.h"
#include "platform/kestle/physics/RigidBody.h"
#include "platform/kestle/physics/SphereCollider.h"

#include <cmath>

namespace {

using gameplay_test::WalkerFixture;
using kestle::GameObject;
using progress_test::MessageLog;

class Walkers : public WalkerFixture {
protected:
    void SetUp() override {
        WalkerFixture::SetUp();
        lb = corner("areaLeftBottom", {-20.5f, 0, -20.5f});
        rt = corner("areaRightTop", {20.5f, 0, 20.5f});
        holeObj = GameObject::create("hole");
        holeObj->transform().setPosition({30, 0, 30}); // off the field until a test drives it in
        hole = holeObj->addComponent<playerHoleRealScript>();
        ring(gameplay::kLayerHoleHitEatCheckSmallMan, "opening", 0.9f);
        ring(gameplay::kLayerHoleHitEatCheck, "EatCheck", 1.2f);
        fleeRing = ring(gameplay::kLayerHoleHitSmallManEatCheck, "fleeRing", 4.0f);
        ground(holeObj, 1.0f);
    }

    GameObject* ring(int layer, const std::string& name, float radius) { return holeCheck(holeObj, name, layer, radius); }

    template <class W = EatableObjectScriptSmallMan> W* walker(const std::string& name, glm::vec3 pos, int level) {
        auto* o = GameObject::create(name);
        o->setLayer(gameplay::kLayerBody);
        o->transform().setPosition(pos);
        o->addComponent<kestle::SphereCollider>()->setRadius(0.3f);
        auto* b = o->addComponent<kestle::RigidBody>();
        b->setIsKinematic(true);
        b->setUseGravity(false);
        auto* w = o->addComponent<W>();
        w->bSmallMan = true;
        w->level = level;
        w->areaLeftBottomHolder = kestle::Handle<GameObject>(lb);
        w->areaRightTopHolder = kestle::Handle<GameObject>(rt);
        return w;
    }

    void holeTo(glm::vec3 p) { holeObj->transform().setPosition(p); }

    GameObject *lb = nullptr, *rt = nullptr, *holeObj = nullptr, *fleeRing = nullptr;
    playerHoleRealScript* hole = nullptr;
};

struct SwallowCase {
    const char* name;
    int level;
    int exp; // of the level's row
    bool pulled;
};

class WalkerSwallow : public Walkers, public ::testing::WithParamInterface<SwallowCase> {};

TEST_P(WalkerSwallow, SmallManReachedByTheOpeningFallsAndIsReportedOnce) {
    const auto& c = GetParam();
    MessageLog msgs({"MSG_OBJECT_EATED_SUCCESSED"});
    auto* man = walker("man", {0.45f, 0.3f, 0}, c.level);
    frames(1);
    EXPECT_EQ(man->iEatType, c.exp);
    EXPECT_EQ(man->iExp, c.exp);
    man->startMove({0.45f, 0.3f, 10}); // walking away when the hole arrives
    holeTo({0, 0, 0});
    frames(2);
    ASSERT_TRUE(man->bHiting);
    EXPECT_EQ(man->currPlayerHoleRealScript.get(), hole);
    EXPECT_FALSE(man->moveSeq); // the fall stops the walk
    EXPECT_FALSE(man->getComponent<kestle::RigidBody>()->isKinematic());
    float minX = 1;
    for (int i = 0; i < 120 && msgs.count("MSG_OBJECT_EATED_SUCCESSED") == 0; ++i) {
        frames(1);
        if (man->transform().position().y > 0) minX = std::min(minX, man->transform().position().x);
    }
    ASSERT_EQ(msgs.count("MSG_OBJECT_EATED_SUCCESSED"), 1u);
    EXPECT_EQ(std::any_cast<EatableObjectScript*>(msgs.payloads[0]), man);
    EXPECT_TRUE(man->bEated);
    if (c.pulled) {
        EXPECT_LT(minX, 0.449f); // drawn towards the centre while above the ground
    } else {
        EXPECT_NEAR(minX, 0.45f, 1e-3f);
    }
    frames(30);
    EXPECT_EQ(msgs.count("MSG_OBJECT_EATED_SUCCESSED"), 1u);
    EXPECT_EQ(EatableActiveSet::size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, WalkerSwallow,
                         ::testing::Values(SwallowCase{"ExperienceOneIsPulled", 1, 1, true},
                                           SwallowCase{"BiggerExperienceFallsStraight", 2, 4, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Walkers, FullHoleLetsTheManWalkOn) {
    hole->bFullCapacity = true;
    auto* man = walker("man", {0, 0.3f, 0}, 1);
    frames(1);
    holeTo({0, 0, 0});
    frames(3);
    EXPECT_FALSE(man->bHiting);
    EXPECT_TRUE(man->getComponent<kestle::RigidBody>()->isKinematic());
}

struct SpeedCase {
    const char* name;
    int level;
    float seconds; // of the first walk of 3 units, before its 0.5 s pause
};

class WalkerSpeed : public Walkers, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(WalkerSpeed, AWalkAlwaysTakesTimeAndArrives) {
    const auto& c = GetParam();
    auto* man = walker("man", {0, 0.3f, -10}, c.level);
    man->startMove({3, 0.3f, -10});
    ASSERT_TRUE(man->moveSeq);
    EXPECT_FLOAT_EQ(man->moveSeq->duration(), c.seconds + 0.5f);
    auto first = man->moveSeq;
    const int steps = int(std::lround(c.seconds / kStep));
    frames(steps / 2);
    const glm::vec3 half = man->transform().position();
    EXPECT_TRUE(std::isfinite(half.x));
    EXPECT_NEAR(half.x, 1.5f, 0.1f);
    frames(steps / 2 + 2);
    // Arrived: the next walk, to a whole point of the area, has begun.
    EXPECT_NE(man->moveSeq, first);
    EXPECT_EQ(man->targetPos.x, std::trunc(man->targetPos.x));
    EXPECT_GE(man->targetPos.x, -20.0f);
    EXPECT_LE(man->targetPos.z, 20.0f);
    frames(20);
    EXPECT_TRUE(std::isfinite(man->transform().position().x));
}

// Level 1 walks at 2; levels 4 and 5 have speeds 0 and -2.5 in the table and walk at 1.
INSTANTIATE_TEST_SUITE_P(Cases, WalkerSpeed,
                         ::testing::Values(SpeedCase{"TableSpeed", 1, 1.5f}, SpeedCase{"ZeroSpeed", 4, 3.0f},
                                           SpeedCase{"NegativeSpeed", 5, 3.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Walkers, WalkSetsTheAnimatorSpeedByLevel) {
    auto* man = walker("man", {0, 0.3f, -10}, 3);
    auto* anim = GameObject::create("model", &man->gameObject())->addComponent<kestle::Animator>();
    man->startMove({0, 0, 0});
    EXPECT_FLOAT_EQ(anim->speed, 3.0f);
    man->level = 1;
    man->startMove({0, 0, 0});
    EXPECT_FLOAT_EQ(anim->speed, 1.0f);
}

TEST_F(Walkers, StandingManFleesFromTheRingInsideHisArea) {
    auto* man = walker("man", {14, 0.3f, 3}, 1);
    man->bInitNoMove = true;
    frames(1);
    ASSERT_FALSE(man->moveSeq);
    holeTo({11, 0, 3}); // the wide ring reaches him, the opening does not
    frames(2);
    EXPECT_TRUE(man->bEntered);
    ASSERT_TRUE(man->moveSeq);
    EXPECT_FALSE(man->bHiting);
    // Away from the ring's centre (x grows by 3 to 15), clamped at the area's edge 20.
    EXPECT_GE(man->targetPos.x, 17.0f);
    EXPECT_LE(man->targetPos.x, 20.0f);
    EXPECT_FLOAT_EQ(man->targetPos.z, 3.0f);
    // A second entry while still inside changes nothing.
    const glm::vec3 target = man->targetPos;
    auto walk = man->moveSeq;
    man->onContactBegin(*fleeRing->getComponent<kestle::SphereCollider>());
    EXPECT_EQ(man->moveSeq, walk);
    EXPECT_EQ(man->targetPos, target);
    holeTo({-30, 0, -30});
    frames(2);
    EXPECT_FALSE(man->bEntered);
}

TEST_F(Walkers, AbsorbRingDrawsAManToItWithoutStoppingHisWalk) {
    auto* absorb = ring(gameplay::kLayerHoleHitSmallManXiFuCheck, "absorbRing", 2.5f);
    holeTo({-6, 0, 12}); // the ring is called directly: the hole's other checks stay away
    auto* man = walker("man", {-10, 0.3f, 0}, 1);
    man->startMove({-10, 0.3f, -15});
    auto walk = man->moveSeq;
    man->onContactBegin(*absorb->getComponent<kestle::SphereCollider>());
    EXPECT_EQ(man->moveSeq, walk);
    frames(15); // most of the way to (-6, 0, 12): the later of the two tweens wins
    EXPECT_LT(glm::distance(man->transform().position(), glm::vec3(-6, 0, 12)), 6.0f);
    EXPECT_TRUE(man->moveSeq && man->moveSeq->isActive());
}

TEST_F(Walkers, ManAlreadyFallingOnlyStopsWalking) {
    auto* man = walker("man", {-10, 0.3f, 0}, 2);
    man->startMove({-10, 0.3f, 10});
    man->bHiting = true;
    man->onContactBegin(*fleeRing->getComponent<kestle::SphereCollider>());
    EXPECT_FALSE(man->moveSeq);
    EXPECT_FALSE(man->bEntered);
}

TEST_F(Walkers, ViewsStartingEveryWalkSkipMenOnTheirWayIntoTheHole) {
    MessageLog msgs({"MSG_OBJECT_EATED_SUCCESSED"});
    auto* man = walker("man", {0, 0.3f, 0}, 2);
    frames(1);
    holeTo({0, 0, 0});
    frames(3);
    ASSERT_TRUE(man->bHiting);
    // A revive or a resume starts every man's walk while this one falls.
    man->startMove(glm::vec3(0.0f));
    EXPECT_FALSE(man->moveSeq);
    for (int i = 0; i < 100 && msgs.count("MSG_OBJECT_EATED_SUCCESSED") == 0; ++i) {
        frames(1);
        if (man->bCheckStop) man->startMove(glm::vec3(0.0f));
    }
    EXPECT_EQ(msgs.count("MSG_OBJECT_EATED_SUCCESSED"), 1u);
    man->startMove(glm::vec3(0.0f)); // swallowed: never again
    EXPECT_FALSE(man->moveSeq);
}

struct BeamCase {
    const char* name;
    int ufoLevel;
    int scaleLevel;
    bool buff;
    bool beamed;
};

class SaucerBeam : public Walkers, public ::testing::WithParamInterface<BeamCase> {
protected:
    void SetUp() override {
        Walkers::SetUp();
        auto* ufo = GameObject::create("ufo", holeObj);
        ufo->transform().setLocalPosition({0, 4, 0});
        model = GameObject::create("model", ufo);
        GameObject::create("beam", model)->addComponent<UFOEatHolderScript>();
    }
    GameObject* model = nullptr;
};

TEST_P(SaucerBeam, SaucerBeamsUpMenOfItsLevelAndShakesTheOthers) {
    const auto& c = GetParam();
    // The common mode's scale level (mode 19 keeps its own run level; the test is the same).
    mgrGame::setHoleRealScaleLevel(c.scaleLevel);
    mItem::Inst->setItem("702", c.buff ? 0 : 1);
    MessageLog msgs({"MSG_OBJECT_EATED_SUCCESSED"});
    auto* man = walker<EatableObjectScriptUFO>("man", {0.2f, 0.3f, 0}, 1);
    man->UFOLevel = c.ufoLevel;
    frames(1);
    man->startMove({0.2f, 0.3f, 10});
    holeTo({0, 0, 0});
    frames(2);
    EXPECT_EQ(man->bEated, c.beamed);
    if (!c.beamed) {
        EXPECT_TRUE(man->seqUFOGuide && man->seqUFOGuide->isActive());
        EXPECT_TRUE(man->moveSeq); // too heavy: he walks on, shaking
        holeTo({-30, 0, -30});
        frames(2);
        EXPECT_FALSE(man->seqUFOGuide); // leaving the ring ends the shake
        EXPECT_EQ(msgs.count("MSG_OBJECT_EATED_SUCCESSED"), 0u);
        EXPECT_EQ(man->gameObject().parent(), nullptr);
        return;
    }
    EXPECT_FALSE(man->moveSeq);
    EXPECT_FALSE(man->seqUFOGuide);
    frames(80); // up to 1 s before the beam, 0.45 s of it
    EXPECT_EQ(msgs.count("MSG_OBJECT_EATED_SUCCESSED"), 1u);
    EXPECT_EQ(std::any_cast<EatableObjectScript*>(msgs.payloads[0]), man);
    EXPECT_EQ(man->gameObject().parent(), holeObj);
    EXPECT_FALSE(man->gameObject().activeSelf());
    EXPECT_EQ(EatableActiveSet::size(), 0u); // beamed men get no fall test
}

INSTANTIATE_TEST_SUITE_P(Cases, SaucerBeam,
                         ::testing::Values(BeamCase{"LevelZeroMan", 0, 0, false, true},
                                           BeamCase{"TooHeavy", 3, 2, false, false},
                                           BeamCase{"GrownEnough", 3, 3, false, true},
                                           BeamCase{"BuffMakesItEnough", 3, 2, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Walkers, BeamGoesToTheSaucersBeamPointInItsSpace) {
    auto* ufo = GameObject::create("ufo", holeObj);
    auto* model = GameObject::create("model", ufo);
    model->transform().setLocalPosition({0, 5, 0});
    auto* beam = GameObject::create("beam", model);
    beam->transform().setLocalPosition({0, -1, 0});
    beam->addComponent<UFOEatHolderScript>();
    EXPECT_EQ(EatableObjectScriptUFO::saucerObject(*hole), model);
    beam->setActive(false); // an inactive beam point still counts
    EXPECT_EQ(EatableObjectScriptUFO::saucerObject(*hole), model);
    kestle::destroyImmediate(ufo);
    EXPECT_EQ(EatableObjectScriptUFO::saucerObject(*hole), holeObj);
}

TEST_F(Walkers, WalkerDestroyedHalfWayIsSkipped) {
    MessageLog msgs({"MSG_OBJECT_EATED_SUCCESSED"});
    // Taken by the saucer, destroyed before the beam: nothing is reported.
    auto* taken = walker<EatableObjectScriptUFO>("taken", {0, 0.3f, 0}, 1);
    // Walking when destroyed: its walk ends without touching it again.
    auto* walking = walker("walking", {-10, 0.3f, -10}, 1);
    frames(1);
    walking->startMove({-5, 0.3f, -10});
    holeTo({0, 0, 0});
    frames(2);
    ASSERT_TRUE(taken->bEated);
    // The hole holds both in its load when they go.
    hole->eatedObjectList.emplace_back(static_cast<EatableObjectScript*>(taken));
    hole->eatedObjectList.emplace_back(static_cast<EatableObjectScript*>(walking));
    kestle::destroy(&taken->gameObject());
    kestle::destroy(&walking->gameObject());
    frames(80);
    EXPECT_EQ(msgs.count("MSG_OBJECT_EATED_SUCCESSED"), 0u);
    EXPECT_EQ(hole->getEatedObjectCountByType(1), 0);
    EXPECT_EQ(hole->tryRemoveOneEatedObject(), nullptr);
    EXPECT_TRUE(hole->eatedObjectList.empty());
}

TEST_F(Walkers, StartReadsTheRowAndRegistersNothing) {
    auto* man = walker("man", {-10, 0.3f, 0}, 3);
    frames(1);
    EXPECT_EQ(man->iExp, 6);
    EXPECT_EQ(man->iScore, 30);
    EXPECT_EQ(man->iEatType, 6);
    // The base's start registers the concert message; a walker's does not.
    mgrGame::setUsingModeId(30);
    man->bConcertCanMove = true;
    QKEventDispatcher::DispatchEvent("MSG_CONCERT_MODE_MAN_START_MOVE");
    frames(1);
    EXPECT_FALSE(man->moveSeq);
}

TEST_F(Walkers, ResetPutsTheWalkerBackWhereItWasCreated) {
    auto* man = walker("man", {5, 0.3f, 5}, 1);
    frames(1);
    man->startMove({9, 0.3f, 5});
    frames(20);
    man->bEated = true;
    man->gameObject().setActive(false);
    man->resetEnable();
    EXPECT_EQ(man->transform().position(), glm::vec3(5, 0.3f, 5));
    EXPECT_TRUE(man->gameObject().activeSelf());
    EXPECT_FALSE(man->bEated);
    EXPECT_TRUE(man->getComponent<kestle::RigidBody>()->isKinematic());
}

TEST_F(Walkers, WalkerTemplatesLoadForBothModesAndEveryLevel) {
    for (int lv = 1; lv <= 5; ++lv) {
        for (const char* kind : {"smallMan/SmallMan", "ufoMan/UFOMan"}) {
            const std::string address = std::string("Assets/Game/res/") + kind + "_lv" + std::to_string(lv);
            std::string error;
            auto t = kestle::Template::load(address, &error);
            ASSERT_TRUE(t) << error;
            auto* o = t->instantiate();
            auto* w = o->getComponent<WalkerScript>();
            ASSERT_TRUE(w) << address;
            EXPECT_EQ(w->level, lv);
            EXPECT_TRUE(w->bSmallMan);
            EXPECT_TRUE(o->getComponent<kestle::RigidBody>()) << address;
            auto* anim = o->getComponentInChildren<kestle::Animator>(true);
            ASSERT_TRUE(anim) << address;
            EXPECT_TRUE(anim->hasState(0, "move") && anim->hasState(0, "idle")) << address;
            frames(1); // start: the row's experience and the render queue of its own mesh
            EXPECT_EQ(w->iEatType, walkers::walkerRow(lv).exp) << address;
            EXPECT_EQ(o->getComponent<kestle::MeshRenderer>()->sharedMaterial()->renderQueue, eat::kEatableRenderQueue)
                << address;
            if (auto* ufo = dynamic_cast<EatableObjectScriptUFO*>(w)) {
                EXPECT_GE(ufo->UFOLevel, lv == 1 ? 0 : 1) << address;
            } else {
                EXPECT_TRUE(dynamic_cast<EatableObjectScriptSmallMan*>(w)) << address;
            }
        }
    }
}

} // namespace
