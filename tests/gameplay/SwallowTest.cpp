// The swallowing state machine against the real physics: a prop touched by the hole's
// eat trigger falls through the ground's opening and is reported once below -3; one
// that leaves the trigger beside the hole freezes; a full hole swallows nothing; the
// tornado and the cleaner take props by level; letters count at -3.
#include "GameplayFixture.h"

#include "gameplay/eat/EatableActiveSet.h"
#include "gameplay/eat/EatableObjectScript.h"
#include "gameplay/hole/playerHoleRealScript.h"
#include "gameplay/props/EatableNextScript.h"
#include "gameplay/stage/GroundOpeningFollow.h"
#include "gameplay/stage/PhysicsLayers.h"

#include "platform/kestle/physics/BoxCollider.h"
#include "platform/kestle/physics/Physics.h"
#include "platform/kestle/physics/RigidBody.h"
#include "platform/kestle/physics/SphereCollider.h"

namespace {

using gameplay_test::GameplayFixture;
using kestle::GameObject;
using progress_test::MessageLog;

// The active set is static and outlives a test, while the size checks below compare absolute
// counts, so entries left by an earlier test would break them. The comma expression runs the
// registration during static initialisation and yields true; the constant exists only to hold that
// call.
const bool kSwallowStateReset = (hole::test::registerStateReset([] { EatableActiveSet::reset(); }), true);

// Builds a minimal stage: a ground slab with a moving opening, and a hole at the origin that
// carries its trigger, tornado and cleaner as children. Moving `holeObj` therefore moves all of
// them together. Tests add props with `prop()` and advance physics and messages with `frames()`.
class Swallow : public GameplayFixture {
protected:
    // Turns frame counts into time: `frames(40)` is 0.8 s and `frames(100)` is 2 s.
    static constexpr float kStep = 0.02f; // one physics step a frame

    void SetUp() override {
        GameplayFixture::SetUp();
        gameplay::setupPhysicsLayers();
        kestle::Physics::setGravity({0, -88, 0});
        auto* g = GameObject::create("Ground");
        g->setLayer(gameplay::kLayerGround);
        // The slab is 1 high and centred at -0.5, so its top lies at y = 0. A 0.6 cube placed at y
        // = 0.3 then rests exactly on it.
        g->transform().setPosition({0, -0.5f, 0});
        g->addComponent<kestle::BoxCollider>()->setSize({60, 1, 60});

        holeObj = GameObject::create("hole");
        hole = holeObj->addComponent<playerHoleRealScript>();
        auto* check = GameObject::create("EatCheck", holeObj);
        check->setLayer(gameplay::kLayerHoleHitEatCheck);
        auto* trigger = check->addComponent<kestle::SphereCollider>();
        trigger->setRadius(1.2f);
        trigger->setIsTrigger(true);
        // Kinematic and without gravity, so the trigger stays with the hole instead of dropping
        // under the -88 gravity.
        auto* body = check->addComponent<kestle::RigidBody>();
        body->setIsKinematic(true);
        body->setUseGravity(false);
        // The opening has the trigger's radius, 1.2. A prop can thus overlap the trigger with its
        // edge while its centre is still over solid ground, which the rim tests rely on.
        auto* follow = g->addComponent<GroundOpeningFollow>();
        follow->hole = kestle::Handle<GameObject>(holeObj);
        follow->radius = 1.2f;
        tornado = GameObject::create("tornado", holeObj);
        cleaner = GameObject::create("cleaner", holeObj);
        hole->tornadoObject = kestle::Handle<GameObject>(tornado);
        hole->cleanerObject = kestle::Handle<GameObject>(cleaner);
    }

    // A resting prop (kinematic, no gravity) of the given eat type, 0.6 wide on the ground.
    template <class Script = EatableObjectScript>
    Script* prop(const std::string& name, glm::vec3 pos, int eatType = 1) {
        auto* o = GameObject::create(name);
        o->transform().setPosition(pos);
        o->addComponent<kestle::BoxCollider>()->setSize(glm::vec3(0.6f));
        auto* b = o->addComponent<kestle::RigidBody>();
        b->setIsKinematic(true);
        b->setUseGravity(false);
        auto* s = o->addComponent<Script>();
        // Only `EatableObjectScript` receives the eat type; for the letter script this branch is
        // discarded at compile time and the argument has no effect.
        if constexpr (std::is_same_v<Script, EatableObjectScript>) s->iEatType = eatType;
        return s;
    }

    // The dispatcher is updated after every single frame, not once at the end, so a loop that
    // polls with `frames(1)` can tie a message to the frame it arrived in.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            runFrames(1, kStep);
            QKEventDispatcher::Update();
        }
    }

    GameObject* holeObj = nullptr;
    playerHoleRealScript* hole = nullptr;
    GameObject* tornado = nullptr;
    GameObject* cleaner = nullptr;
};

TEST_F(Swallow, PropInTheTriggerFallsThroughTheOpeningAndIsReportedOnce) {
    MessageLog msgs({"MSG_OBJECT_EATED_SUCCESSED"});
    auto* crate = prop("crate", {0, 0.3f, 0});
    auto* far = prop("far", {10, 0.3f, 0});
    frames(2);
    EXPECT_TRUE(crate->bHiting);
    EXPECT_TRUE(crate->getComponent<kestle::RigidBody>()->useGravity());
    EXPECT_EQ(crate->currPlayerHoleRealScript.get(), hole);
    // Only the hit prop is in the active set; the far one costs nothing per frame.
    EXPECT_EQ(EatableActiveSet::size(), 1u);
    // Starts above the prop's resting height of 0.3, so the first sample always replaces it.
    float lowest = 1;
    bool reported = false;
    // The bound keeps a prop that never falls from hanging the test. Free fall from 0.3 to -3 at
    // 88 units/s² takes about 0.27 s, some 14 frames, so 100 is ample.
    for (int i = 0; i < 100 && !reported; ++i) {
        frames(1);
        lowest = std::min(lowest, crate->transform().position().y);
        reported = msgs.count("MSG_OBJECT_EATED_SUCCESSED") > 0;
    }
    ASSERT_TRUE(reported);
    EXPECT_LT(lowest, -3.0f);
    EXPECT_TRUE(crate->bEated);
    EXPECT_FALSE(crate->gameObject().activeSelf());
    EXPECT_EQ(std::any_cast<EatableObjectScript*>(msgs.payloads[0]), crate);
    // Another 0.6 s gives a repeated report time to show up, and lets the set be checked as empty
    // once the swallow is over.
    frames(30);
    EXPECT_EQ(msgs.count("MSG_OBJECT_EATED_SUCCESSED"), 1u);
    EXPECT_FALSE(far->bHiting);
    EXPECT_EQ(far->transform().position(), glm::vec3(10, 0.3f, 0));
    EXPECT_EQ(EatableActiveSet::size(), 0u);
}

TEST_F(Swallow, PropLeavingTheTriggerBesideTheHoleFreezes) {
    MessageLog msgs({"MSG_OBJECT_EATED_SUCCESSED"});
    // On the trigger's rim, outside the opening: it gets gravity but stands on the ground.
    auto* crate = prop("crate", {1.35f, 0.3f, 0}, 2);
    frames(2);
    ASSERT_TRUE(crate->bHiting);
    // The trigger now covers x -7.2 to -4.8, well clear of the crate.
    holeObj->transform().setPosition({-6, 0, 0}); // the hole drives away
    frames(40);
    EXPECT_FALSE(crate->bHiting);
    EXPECT_FALSE(crate->bCheckStop);
    EXPECT_FALSE(crate->bEated);
    auto* body = crate->getComponent<kestle::RigidBody>();
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FALSE(body->useGravity());
    // The tolerance is loose because the crate spent some frames as a dynamic body and may have
    // settled slightly.
    EXPECT_NEAR(crate->transform().position().y, 0.3f, 0.05f);
    EXPECT_EQ(msgs.count("MSG_OBJECT_EATED_SUCCESSED"), 0u);
}

TEST_F(Swallow, FullHoleSwallowsNothing) {
    // Set before the first frame, so the crate's first contact with the trigger already meets a
    // full hole.
    hole->bFullCapacity = true;
    auto* crate = prop("crate", {0, 0.3f, 0});
    // In 0.4 s a released prop would fall about 7 units, so the tight height check below proves it
    // was never let go.
    frames(20);
    EXPECT_FALSE(crate->bHiting);
    EXPECT_TRUE(crate->getComponent<kestle::RigidBody>()->isKinematic());
    EXPECT_NEAR(crate->transform().position().y, 0.3f, 1e-4f);
}

// One row of the take test. `tornado` is copied to the prop's `bTornado` and also selects which
// outcome is checked; `name` becomes part of the test's name, so it must be unique and a valid
// identifier part.
struct TakeCase {
    const char* name;
    int mode;
    bool tornado;
    int eatType;
    int scaleLevel;
    bool taken;
};

class SwallowTake : public Swallow, public ::testing::WithParamInterface<TakeCase> {};

TEST_P(SwallowTake, TornadoAndCleanerTakeByLevel) {
    const auto& c = GetParam();
    mgrGame::setUsingModeId(c.mode);
    mgrGame::setHoleRealScaleLevel(c.scaleLevel);
    MessageLog msgs({"MSG_OBJECT_EATED_SUCCESSED"});
    auto* crate = prop("crate", {0.5f, 0.3f, 0}, c.eatType);
    crate->bTornado = c.tornado;
    frames(2);
    // `bEated` is set as soon as the prop is taken, well before the message goes out.
    EXPECT_EQ(crate->bEated, c.taken);
    // Holds for both outcomes: neither a taken nor a refused prop is handed over to gravity.
    EXPECT_TRUE(crate->getComponent<kestle::RigidBody>()->isKinematic());
    // 90 frames are 1.8 s, longer than the 1.45 s worst case.
    frames(90); // the take waits up to 1 s, the cleaner 0.45 s more
    EXPECT_EQ(msgs.count("MSG_OBJECT_EATED_SUCCESSED"), c.taken ? 1u : 0u);
    GameObject* owner = c.tornado ? tornado : cleaner;
    if (c.taken && c.tornado) {
        EXPECT_EQ(crate->gameObject().parent(), owner);
    }
    // The cleaner's prop ends under the hole itself and inactive, whereas the tornado's hangs
    // under the tornado object.
    if (c.taken && !c.tornado) {
        EXPECT_EQ(crate->gameObject().parent(), holeObj);
        EXPECT_FALSE(crate->gameObject().activeSelf());
    }
    if (!c.taken) {
        // Too big: it shakes where it stands.
        EXPECT_TRUE(crate->seqTornadoGuide && crate->seqTornadoGuide->isActive());
        EXPECT_EQ(crate->gameObject().parent(), nullptr);
    }
}

// The big props are tried on both sides of their threshold: type 3 is refused by the tornado at
// level 5 and taken at 6, type 2 is refused by the cleaner at level 2 and taken at 3.
INSTANTIATE_TEST_SUITE_P(Cases, SwallowTake,
                         ::testing::Values(TakeCase{"TornadoSmallPropAnyLevel", 6, true, 1, 0, true},
                                           TakeCase{"TornadoBigPropLowLevel", 6, true, 3, 5, false},
                                           TakeCase{"TornadoBigPropEnoughLevel", 6, true, 3, 6, true},
                                           TakeCase{"CleanerSmallProp", 7, false, 1, 0, true},
                                           TakeCase{"CleanerBigPropLowLevel", 7, false, 2, 2, false},
                                           TakeCase{"CleanerBigPropEnoughLevel", 7, false, 2, 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Swallow, SwallowedEggSetsTheWalkersGoingInModeThirty) {
    mgrGame::setUsingModeId(30);
    auto* egg = prop("egg", {0, 0.3f, 0});
    egg->bConcertEgg = true;
    // Walker and idle prop both stand far outside the trigger, so only the egg's swallowing can
    // affect them. They differ in `bConcertCanMove`, which decides who walks.
    auto* walker = prop("walker", {10, 0.3f, 10});
    walker->bConcertCanMove = true;
    walker->concertMoveSpeed = 0; // a zero speed from the template still walks
    auto* idle = prop("idle", {-10, 0.3f, 10});
    for (int i = 0; i < 100 && !egg->bEated; ++i) frames(1);
    ASSERT_TRUE(egg->bEated);
    frames(2);
    ASSERT_TRUE(walker->moveSeq);
    EXPECT_FALSE(idle->moveSeq);
    EXPECT_FALSE(egg->moveSeq);
    // Sampled once the walk sequence exists, so the distance measured over the next 0.4 s comes
    // from the walk alone.
    const glm::vec3 start = walker->transform().position();
    frames(20);
    EXPECT_GT(glm::distance(walker->transform().position(), start), 0.1f);
    EXPECT_TRUE(log().contains("concertMoveSpeed is 0"));
}

TEST_F(Swallow, LetterCountsOnlyBelowMinusThree) {
    MessageLog msgs({EatableNextScript::MSG_NEXT_EATED_SUCCESSED});
    auto* letter = prop<EatableNextScript>("N", {0, 0.3f, 0});
    frames(2);
    EXPECT_TRUE(letter->getComponent<kestle::RigidBody>()->useGravity());
    EXPECT_EQ(msgs.count(EatableNextScript::MSG_NEXT_EATED_SUCCESSED), 0u);
    bool counted = false;
    for (int i = 0; i < 100 && !counted; ++i) {
        frames(1);
        // Polled frame by frame, so a letter that is below -3 but not yet counted fails the check
        // below: the count must come in the very frame that crosses the limit.
        counted = msgs.count(EatableNextScript::MSG_NEXT_EATED_SUCCESSED) > 0;
        // Not counted while it is still at -3 or above.
        if (!counted) {
            EXPECT_GE(letter->transform().position().y, -3.0f);
        }
    }
    ASSERT_TRUE(counted);
    EXPECT_LT(letter->transform().position().y, -3.0f);
    EXPECT_TRUE(letter->bEated);
    EXPECT_FALSE(letter->gameObject().activeSelf());
}

TEST_F(Swallow, LetterThatStopsAfterLeavingRestsUncounted) {
    MessageLog msgs({EatableNextScript::MSG_NEXT_EATED_SUCCESSED});
    // Same rim position as the crate in the freezing test: touched by the trigger, but standing on
    // the ground.
    auto* letter = prop<EatableNextScript>("E", {1.35f, 0.3f, 0});
    frames(2);
    ASSERT_TRUE(letter->getComponent<kestle::RigidBody>()->useGravity());
    holeObj->transform().setPosition({-6, 0, 0});
    frames(40);
    EXPECT_FALSE(letter->bCheckStop);
    EXPECT_FALSE(letter->bEated);
    EXPECT_TRUE(letter->getComponent<kestle::RigidBody>()->isKinematic());
    EXPECT_EQ(msgs.count(EatableNextScript::MSG_NEXT_EATED_SUCCESSED), 0u);
}

TEST_F(Swallow, TornadoLetterIsCountedAtOnce) {
    MessageLog msgs({EatableNextScript::MSG_NEXT_EATED_SUCCESSED});
    auto* letter = prop<EatableNextScript>("N", {0.5f, 0.3f, 0});
    // Set before any frame runs, so the letter's first contact already takes the tornado path.
    letter->bTornado = true;
    // Two frames are 0.04 s, so the count cannot depend on a fall to -3 or on a delay like the one
    // props have.
    frames(2);
    EXPECT_EQ(msgs.count(EatableNextScript::MSG_NEXT_EATED_SUCCESSED), 1u);
    EXPECT_EQ(letter->gameObject().parent(), tornado);
}

} // namespace
