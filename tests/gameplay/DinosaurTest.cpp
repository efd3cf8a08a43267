// The dinosaur mode: the view deals its dinosaurs to the three areas in turn when play
// starts, each roams its own area; the hole's own collider freezes a dinosaur and sets
// it going again when it leaves, a collider of a child of the hole does not; a dinosaur
// falling into the hole is never walked again; the start speed is never 0 or below.
#include "WalkerFixture.h"

#include "gameplay/dino/DinosaurEatableObjectScript.h"
#include "gameplay/dino/DinosaurLevelViewScript.h"
#include "gameplay/hole/playerHoleRealScript.h"
#include "gameplay/stage/PhysicsLayers.h"
#include "gameplay/walkers/WalkerRules.h"

#include "framework/config/db.h"
#include "platform/kestle/Json.h"
#include "platform/kestle/Template.h"
#include "platform/kestle/physics/RigidBody.h"
#include "platform/kestle/physics/SphereCollider.h"

namespace {

using gameplay_test::WalkerFixture;
using kestle::GameObject;
using progress_test::MessageLog;

// Moves a hole about among walking dinosaurs and lets physics frames deliver the contacts, rather
// than calling the handlers. A test builds a view, runs a frame, sends the start message, then
// places the hole and reads the walk state of the dinosaurs. The hole's position and the colliders
// under it decide whether a dinosaur walks on, freezes or falls. Two further tests cover the speed
// draw and the real mode template.
class Dinosaur : public WalkerFixture {
protected:
    void SetUp() override {
        WalkerFixture::SetUp();
        holeObj = GameObject::create("hole");
        // Parked clear of the dinosaurs' row and of all three areas, so nothing touches it until a
        // test moves it. The freeze test sends it back here to end the contact.
        holeObj->transform().setPosition({-35, 0, -35});
        holeObj->addComponent<playerHoleRealScript>();
        trigger(holeObj, 1.0f);
        ground(holeObj, 1.3f);
    }

    GameObject* child(const std::string& name, int layer, float radius) { return holeCheck(holeObj, name, layer, radius); }

    // A view with `n` dinosaurs standing at z = -10 and areas at x in [-30, -20],
    // [-5, 5] and [20, 30], z in [10, 20].
    DinosaurLevelViewScript* view(int n) {
        auto* v = GameObject::create("view");
        auto* s = v->addComponent<DinosaurLevelViewScript>();
        // Left edges of the areas; each right edge is 10 further on.
        const float xs[3] = {-30, -5, 20};
        // Pointers to the view's six separate fields, so that the loop can fill them by area
        // index.
        kestle::Handle<GameObject>* lbs[3] = {&s->areaLeftBottomHolder1, &s->areaLeftBottomHolder2, &s->areaLeftBottomHolder3};
        kestle::Handle<GameObject>* rts[3] = {&s->areaRightTopHolder1, &s->areaRightTopHolder2, &s->areaRightTopHolder3};
        for (int a = 0; a < 3; ++a) {
            *lbs[a] = kestle::Handle<GameObject>(corner("lb" + std::to_string(a), {xs[a], 0, 10}));
            *rts[a] = kestle::Handle<GameObject>(corner("rt" + std::to_string(a), {xs[a] + 10, 0, 20}));
        }
        for (int i = 0; i < n; ++i) {
            auto* d = GameObject::create("dino" + std::to_string(i), v);
            d->setLayer(gameplay::kLayerBody);
            // Four apart, so bodies of radius 0.4 start without touching. The height equals the
            // radius, which rests the sphere on y = 0.
            d->transform().setPosition({-20.0f + 4.0f * float(i), 0.4f, -10});
            d->addComponent<kestle::SphereCollider>()->setRadius(0.4f);
            auto* b = d->addComponent<kestle::RigidBody>();
            // Neither gravity nor pushes move the body, so a change of position comes from the
            // scripts, and a frozen dinosaur can be compared exactly.
            b->setIsKinematic(true);
            b->setUseGravity(false);
            d->addComponent<DinosaurEatableObjectScript>();
            // The order in this list decides which area a dinosaur is dealt.
            s->konglongList.emplace_back(d);
        }
        return s;
    }

    static DinosaurEatableObjectScript* dino(DinosaurLevelViewScript* v, size_t i) {
        return v->konglongList[i]->getComponent<DinosaurEatableObjectScript>();
    }

    // Runs a frame after sending, so that the message has been handled before the test reads any
    // state.
    void start() {
        QKEventDispatcher::DispatchEvent("MSG_KONG_LONG_MODE_START");
        frames(1);
    }

    // Jumps there at once; the contact begins or ends only in the frames that follow, so callers
    // run some before checking.
    void holeTo(glm::vec3 p) { holeObj->transform().setPosition(p); }

    GameObject* holeObj = nullptr;
};

TEST_F(Dinosaur, PlayStartDealsTheDinosaursToTheAreasInTurn) {
    auto* v = view(7);
    frames(1);
    EXPECT_FALSE(dino(v, 0)->bMoving); // idle until play starts
    start();
    // The index modulo 3. Seven dinosaurs go round twice and start a third round, so the wrap is
    // seen at 3 and at 6.
    const int area[7] = {0, 1, 2, 0, 1, 2, 0};
    const float minX[3] = {-30, -5, 20};
    for (size_t i = 0; i < 7; ++i) {
        auto* d = dino(v, i);
        EXPECT_EQ(d->posIndex, area[i]) << i;
        EXPECT_TRUE(d->bMoving) << i;
        ASSERT_TRUE(d->moveSeq) << i;
        // Its area was copied from the view at start; the walk heads into it.
        EXPECT_GE(d->targetPos.x, minX[area[i]]) << i;
        EXPECT_LE(d->targetPos.x, minX[area[i]] + 10) << i;
        EXPECT_GE(d->targetPos.z, 10.0f) << i;
        EXPECT_LE(d->targetPos.z, 20.0f) << i;
    }
}

TEST_F(Dinosaur, HoleItselfFreezesADinosaurAndALeavingHoleSetsItGoing) {
    auto* v = view(1);
    auto* d = dino(v, 0);
    frames(1);
    start();
    ASSERT_TRUE(d->bMoving);
    // A collider on a child of the hole (here its flee ring, 10 behind it) is not the hole.
    auto* ring = child("ring", gameplay::kLayerHoleHitSmallManEatCheck, 1.0f);
    ring->transform().setLocalPosition({0, 0, -10});
    // The hole stands 10 ahead in z, which puts its ring, 10 behind it, right at the dinosaur.
    // Taking off 0.4 brings the hole down to ground level.
    holeTo(d->transform().position() + glm::vec3(0, -0.4f, 10));
    frames(2);
    EXPECT_TRUE(d->bMoving);
    // Now the hole itself is under the dinosaur and the ring is 10 away. With no eat check under
    // this hole, the dinosaur is only frozen, not swallowed.
    holeTo(d->transform().position() - glm::vec3(0, 0.4f, 0));
    frames(2);
    EXPECT_FALSE(d->bMoving);
    // Freezing drops the walk altogether; it is not a paused sequence, and setting off again makes
    // a new one.
    EXPECT_FALSE(d->moveSeq);
    const glm::vec3 frozen = d->transform().position();
    frames(20);
    EXPECT_EQ(d->transform().position(), frozen);
    holeTo({-35, 0, -35});
    frames(2);
    EXPECT_TRUE(d->bMoving);
    EXPECT_TRUE(d->moveSeq);
}

TEST_F(Dinosaur, DinosaurFallingIntoTheHoleNeverWalksAgain) {
    MessageLog msgs({"MSG_OBJECT_EATED_SUCCESSED"});
    // The collider that the freeze test leaves out: with it the dinosaur starts to fall instead of
    // just standing still.
    child("EatCheck", gameplay::kLayerHoleHitEatCheck, 1.2f);
    auto* v = view(1);
    auto* d = dino(v, 0);
    frames(1);
    start();
    holeTo(d->transform().position() - glm::vec3(0, 0.4f, 0));
    frames(2);
    EXPECT_TRUE(d->bHiting);
    EXPECT_FALSE(d->bMoving);
    bool walked = false;
    // Looks at every frame of the fall, because a short walk in the middle would be over by the
    // end. The limit of 150 frames ends the loop if the message never comes, and the count below
    // then fails.
    for (int i = 0; i < 150 && msgs.count("MSG_OBJECT_EATED_SUCCESSED") == 0; ++i) {
        frames(1);
        walked |= d->bMoving;
    }
    EXPECT_FALSE(walked);
    ASSERT_EQ(msgs.count("MSG_OBJECT_EATED_SUCCESSED"), 1u);
    EXPECT_TRUE(d->bEated);
    // Even a direct call must not set a swallowed dinosaur walking.
    d->startMove();
    EXPECT_FALSE(d->bMoving);
    EXPECT_FALSE(d->moveSeq);
}

TEST_F(Dinosaur, StartSpeedIsNeverZeroOrBelow) {
    // Row "0" at speed 1: a draw can give 1 - 2 = -1 or 1 - 1 = 0.
    auto doc = kestle::Json::parse(gameplay_test::walkerConfig());
    // Only the speed of row "0" is lowered, so that the negative offsets reach zero and below.
    doc["hole_speed_db"]["0"]["speed"] = 1;
    progress_test::loadConfig(doc.dump());
    // Both start outside the expected range, so that the draws replace them.
    float lowest = 100, highest = 0;
    // Enough draws to make it practically certain that the lowest and the highest offset both turn
    // up.
    for (int i = 0; i < 300; ++i) {
        const float s = DinosaurEatableObjectScript::startSpeed();
        lowest = std::min(lowest, s);
        highest = std::max(highest, s);
    }
    EXPECT_GT(lowest, 0.0f);
    EXPECT_FLOAT_EQ(highest, 4.0f); // 1 + 3
    EXPECT_TRUE(log().contains("dinosaur speed is"));
}

TEST_F(Dinosaur, ModeViewLoadsWithItsAreasAndDinosaurs) {
    std::string error;
    auto t = kestle::Template::load("Assets/Game/res/stage/KongLong_stage1", &error);
    ASSERT_TRUE(t) << error;
    auto* obj = t->instantiate();
    auto* v = obj->getComponent<DinosaurLevelViewScript>();
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->brigeObject && v->nextContainerObject);
    // Six dinosaurs over three areas give two to each.
    ASSERT_EQ(v->konglongList.size(), 6u);
    for (auto* h : {&v->areaLeftBottomHolder1, &v->areaLeftBottomHolder2, &v->areaLeftBottomHolder3,
                    &v->areaRightTopHolder1, &v->areaRightTopHolder2, &v->areaRightTopHolder3})
        EXPECT_TRUE(*h);
    frames(1);
    start();
    const kestle::Handle<GameObject>* lb[3] = {&v->areaLeftBottomHolder1, &v->areaLeftBottomHolder2, &v->areaLeftBottomHolder3};
    const kestle::Handle<GameObject>* rt[3] = {&v->areaRightTopHolder1, &v->areaRightTopHolder2, &v->areaRightTopHolder3};
    for (size_t i = 0; i < 6; ++i) {
        auto* d = dino(v, i);
        ASSERT_TRUE(d) << i;
        EXPECT_TRUE(d->bMoving) << i;
        // Corners are read from the loaded scene, so the check follows the template when its areas
        // are moved. The index modulo 3 repeats the deal.
        const auto area = walkers::WalkArea::of((*lb[i % 3])->transform().position(), (*rt[i % 3])->transform().position());
        // Clamping leaves a point unchanged only when it already lies within the area.
        EXPECT_EQ(area.clamp(d->targetPos), d->targetPos) << i;
    }
}

} // namespace
