// Templates carrying physics components: the documented example instantiates and plays
// the swallowing road, and malformed physics fields name the file and the path.
#include "platform/kestle/Animator.h"
#include "platform/kestle/MeshRenderer.h"
#include "platform/kestle/Template.h"
#include "platform/kestle/physics/CapsuleCollider.h"
#include "platform/kestle/physics/CharacterController.h"
#include "platform/kestle/physics/HingeJoint.h"
#include "platform/kestle/physics/Physics.h"
#include "tests/platform/kestle/physics/PhysicsFixture.h"

#include <fstream>
#include <sstream>

using namespace kestle;
using namespace hole::test;

namespace {

// The JSON block that follows the marker in docs/kestle-templates.md.
Json documentedExample() {
    // The page is read from the source tree when the test runs, so an edit to the documented
    // example changes what every test here that calls this loads.
    std::ifstream in(std::string(HOLE_SOURCE_DIR) + "/docs/kestle-templates.md");
    std::stringstream ss;
    ss << in.rdbuf();
    std::string doc = ss.str();
    auto at = doc.find("<!-- physics-example -->");
    EXPECT_NE(at, std::string::npos);
    // The search for the fence starts at the marker, so JSON blocks earlier in the page are passed
    // over.
    auto open = doc.find("```json", at);
    auto close = doc.find("```", open + 7);
    // The opening fence with its tag is 7 characters long. With open at 100 and close at 150, the
    // body starts at 107 and is 43 characters long, which leaves out both fences.
    return Json::parse(doc.substr(open + 7, close - open - 7));
}

class PhysicsTemplates : public PhysicsTest {
protected:
    void SetUp() override {
        // Layer pairs in a template are given by name, so layers 8 and 9 need their names before a
        // test builds a template. The names are set after the base SetUp has run.
        PhysicsTest::SetUp();
        LayerMask::setLayerName(8, "HoleHitEatCheck");
        LayerMask::setLayerName(9, "Ground");
    }
};

TEST_F(PhysicsTemplates, DocumentedExampleBuildsAndSwallowsThroughTheOpening) {
    std::string err;
    auto t = Template::fromJson(documentedExample(), "docs/kestle-templates.md", &err);
    ASSERT_TRUE(t) << err;
    GameObject* root = t->instantiate();
    ASSERT_TRUE(root);
    // Gravity and the ignored layer pair belong to the whole Physics world and not to the created
    // objects; the test sets neither itself, so both come from the template.
    EXPECT_EQ(Physics::gravity(), glm::vec3(0, -88, 0));
    EXPECT_TRUE(Physics::getIgnoreLayerCollision(8, 9));

    auto* ground = root->findChild("Ground")->getComponent<BoxCollider>();
    // The size is asserted, not just expected, because the next line and the loop below index
    // element 0.
    ASSERT_EQ(ground->openings.size(), 1u);
    EXPECT_FLOAT_EQ(ground->openings[0].radius, 1.2f);
    GameObject* crate = root->findChild("Crate");
    auto* crateBody = crate->getComponent<RigidBody>();
    EXPECT_TRUE(crateBody->isKinematic());
    EXPECT_FLOAT_EQ(crateBody->mass(), 2.0f);
    EXPECT_EQ(crate->getComponent<Collider>()->attachedRigidbody(), crateBody);
    auto* check = root->findInChildren("EatCheck")->getComponent<CapsuleCollider>();
    EXPECT_TRUE(check->isTrigger());
    auto* joint = root->findChild("Sign")->getComponent<HingeJoint>();
    // The joint names its partner in the JSON; after instantiation that name has to be resolved to
    // the body on this instance's own Post.
    EXPECT_EQ(joint->connectedBody.get(), root->findChild("Post")->getComponent<RigidBody>());

    // The hole drives to the crate with the opening on it; the crate is hit and falls in.
    auto* log = crate->addComponent<ContactLog>();
    auto* cc = root->findChild("Hole")->getComponent<CharacterController>();
    // The limit of 60 rounds allows 6 units of driving at 0.1 a round. The loop ends sooner once
    // the crate is below -3, the depth that counts as swallowed.
    for (int i = 0; i < 60 && crate->transform().position().y > -3; ++i) {
        cc->move({0.1f, 0, 0});
        // The opening does not follow the controller by itself. It is copied after the move and
        // before the step, so the step works with the hole where it now stands.
        ground->openings[0].centre = cc->transform().position();
        // The crate stays kinematic, and so does not fall, until the log holds its first contact.
        // The isKinematic test makes the release happen once, since the branch itself turns the
        // flag off.
        if (!log->seen.empty() && crateBody->isKinematic()) {
            crateBody->setIsKinematic(false);
            crateBody->setUseGravity(true);
        }
        steps(1);
    }
    ASSERT_FALSE(log->seen.empty());
    EXPECT_EQ(log->seen.front(), "begin:EatCheck");
    EXPECT_LT(crate->transform().position().y, -3.0f);
    // The sign hangs from the post and has swung down.
    glm::vec3 sign = root->findChild("Sign")->transform().position();
    // The pivot is at height 4, so a sign below 3.6 has dropped at least 0.4 from it.
    EXPECT_LT(sign.y, 3.6f);
    // Checking the distance to the pivot instead of a position lets the test pass at whatever
    // angle the sign has reached in its swing.
    EXPECT_NEAR(glm::length(sign - glm::vec3(-5.9f, 4.0f, 0)), 0.985f, 0.05f); // around the pivot
}

TEST_F(PhysicsTemplates, BodiesCollidersAnimatorAndMaterialsInstantiateTogether) {
    Json doc = documentedExample();
    // The soldier is appended to the documented children, so its mesh, animator and physics
    // components are built in one template alongside the physics example.
    doc["children"].push_back(Json::parse(R"({
      "name": "Soldier", "transform": {"position": [0, 0, 6]},
      "components": [
        {"type": "MeshFilter", "fields": {"mesh": "builtin:capsule"}},
        {"type": "MeshRenderer", "fields": {"materials": [{"name": "Badge", "color": "#FFD700", "renderQueue": 2490}]}},
        {"type": "Animator", "fields": {"controller": {
          "layers": [{"states": [{"name": "run", "duration": 0.8, "loop": true}, {"name": "die", "duration": 1.2}],
                      "transitions": [{"from": "run", "to": "die", "exitTime": 1}]}]}}},
        {"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]}},
        {"type": "RigidBody", "fields": {"isKinematic": true}}
      ]})"));
    std::string err;
    auto t = Template::fromJson(doc, "Assets/Game/res/stage/combined", &err);
    ASSERT_TRUE(t) << err;
    GameObject* soldier = t->instantiate()->findChild("Soldier");
    ASSERT_TRUE(soldier);
    EXPECT_TRUE(soldier->getComponent<Animator>()->hasState(0, "die"));
    EXPECT_EQ(soldier->getComponent<MeshRenderer>()->sharedMaterial()->renderQueue, 2490);
    EXPECT_EQ(soldier->getComponent<Collider>()->attachedRigidbody(), soldier->getComponent<RigidBody>());
    RaycastHit hit;
    // No step runs between instantiation and this ray, so the new collider has to be visible to
    // queries at once. The ray leaves z = 3 at the capsule's mid height of 0.9 and meets its
    // surface near z = 6 - 0.4 = 5.6.
    ASSERT_TRUE(Physics::raycast({0, 0.9f, 3}, {0, 0, 1}, &hit));
    EXPECT_EQ(hit.gameObject(), soldier);
}

TEST_F(PhysicsTemplates, MalformedPhysicsFieldsNameTheFileAndPath) {
    struct Case {
        // These pointers count children and components by position in the documented example.
        // Reordering that example or inserting into it moves the targets, and the numbers here
        // must follow.
        const char* pointer; // where the bad value goes
        Json value;
        const char* expect;
    };
    const Case cases[] = {
        {"/children/0/components/0/fields/openings", Json::parse(R"([{"centre": [0, 0], "radius": 1}])"),
         "/children/0/components/0/fields/openings: [0]: centre: expected [x, y, z]"},
        {"/children/1/components/1/fields/isKinematic", "yes", "/children/1/components/1/fields/isKinematic: expected a boolean"},
        {"/children/4/components/2/fields/connectedBody", "Nowhere",
         "/children/4/components/2/fields/connectedBody: reference \"Nowhere\" names no object"},
        {"/children/2/components/0/fields/radius", Json::array(), "/children/2/components/0/fields/radius: expected a number"},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh parse, so its document holds one bad value and the error
        // cannot come from an earlier case.
        Json doc = documentedExample();
        doc[Json::json_pointer(c.pointer)] = c.value;
        std::string err;
        EXPECT_FALSE(Template::fromJson(doc, "Assets/Game/res/stage/physics", &err)) << c.pointer;
        // File name and path are looked for separately, so the test does not fix what else the
        // message contains.
        EXPECT_NE(err.find("Assets/Game/res/stage/physics: "), std::string::npos) << err;
        EXPECT_NE(err.find(c.expect), std::string::npos) << err;
    }
}

TEST_F(PhysicsTemplates, UnknownLayerPairInSettingsIsLoggedAndSkipped) {
    // The bad pair comes first on purpose: the good pair after it must still be applied. "8" is a
    // layer number written as a string, accepted next to a layer name.
    Json doc = Json::parse(R"({"name": "Settings", "components": [{"type": "PhysicsSettings",
        "fields": {"ignoreLayerCollisions": [["Nope", "Ground"], ["8", "Ground"]]}}]})");
    std::string err;
    auto t = Template::fromJson(doc, "settings", &err);
    ASSERT_TRUE(t) << err;
    t->instantiate();
    EXPECT_TRUE(log().contains("[Nope, Ground] is not a pair of known layers", LogLevel::Warning));
    EXPECT_TRUE(Physics::getIgnoreLayerCollision(8, 9));
    // Layer 0 must stay untouched, which shows that the unknown name was not quietly taken as
    // layer 0.
    EXPECT_FALSE(Physics::getIgnoreLayerCollision(0, 9));
}

} // namespace
