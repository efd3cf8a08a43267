// The content of the hole's look as the game ships it: the hole's attachments on both
// base stages, the effect assets, the cleaner and saucer models, and one skin model per
// skin row of the configuration document.
#include "GameplayFixture.h"

#include "gameplay/hole/ProgressUnlockScript.h"
#include "gameplay/hole/playerHoleRealScript.h"
#include "gameplay/props/CleanerBeibaoHolderScript.h"
#include "gameplay/stage/PhysicsLayers.h"
#include "gameplay/walkers/UFOEatHolderScript.h"

#include "platform/kestle/Animator.h"
#include "platform/kestle/Collider.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Light.h"
#include "platform/kestle/Material.h"
#include "platform/kestle/MeshRenderer.h"
#include "platform/kestle/ParticleSystem.h"
#include "platform/kestle/SpriteRenderer.h"
#include "platform/kestle/Template.h"
#include "platform/kestle/physics/CapsuleCollider.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using kestle::GameObject;

// Loads the shipped stages, effects and models and checks that they hold what the hole's code
// reaches for by handle, child index, component type or animator state. Each test instantiates its
// assets afresh through the two loading helpers, which give null on failure, so tests assert the
// result before using it. The free helpers reduce a loaded tree to something comparable: its
// trigger layers, its animation states or its shape. The last test walks the shipped
// configuration, so new skin rows are covered without a change here.
class HoleLookContent : public gameplay_test::GameplayFixture {
protected:
    GameObject* load(const std::string& address) {
        std::string error;
        // Each call builds a new instance, so changes to one copy do not reach the next. A failed
        // load is recorded here with its address and error, and the caller gets null.
        auto t = kestle::Template::load(address, &error);
        EXPECT_TRUE(t) << address << ": " << error;
        return t ? t->instantiate() : nullptr;
    }
    // Takes the stage's name without an extension. The result is null when the stage, its "hole"
    // child or the script is absent, so one assert at the caller covers all three.
    playerHoleRealScript* hole(const std::string& stage) {
        GameObject* root = load("Assets/Game/res/stage/" + stage);
        GameObject* obj = root ? root->findChild("hole") : nullptr;
        return obj ? obj->getComponent<playerHoleRealScript>() : nullptr;
    }
};

bool within(const GameObject* o, const GameObject* ancestor) {
    // The walk starts at the object itself, so an object counts as within itself. A null object
    // gives false.
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// The trigger colliders of an object and its descendants, by layer.
std::multiset<int> triggerLayers(const GameObject& o) {
    std::multiset<int> out;
    // Inactive objects are included, because most eat checks start switched off and would
    // otherwise seem to have no triggers.
    for (auto* c : o.getComponentsInChildren<kestle::Collider>(true))
        if (c->isTrigger()) out.insert(c->gameObject().layer());
    // A multiset keeps repeats: two triggers on one layer give two entries, so a surplus collider
    // makes the comparison fail.
    return out;
}

// Both base stages carry their own copy of the hole, so an attachment set in one can be absent in
// the other.
const char* const kStages[] = {"stage01", "stage02"};

TEST_F(HoleLookContent, EveryAttachmentOfTheHoleIsSetToAnObjectUnderTheHole) {
    for (const char* stage : kStages) {
        SCOPED_TRACE(stage);
        auto* h = hole(stage);
        ASSERT_TRUE(h);
        // Maps each field's name to its object, so that a failure names the field. Handles to
        // components are tested before their object is taken, since an unset one has none.
        const std::map<std::string, GameObject*> fields = {
            {"holePointLightObject", h->holePointLightObject ? &h->holePointLightObject->gameObject() : nullptr},
            {"moneyIndicatorObject", h->moneyIndicatorObject.get()},
            {"upgradeIndicatorObject", h->upgradeIndicatorObject.get()},
            {"nextIndicatorObject", h->nextIndicatorObject.get()},
            {"holeCoverObject", h->holeCoverObject.get()},
            {"tornadoOwnSkinObject", h->tornadoOwnSkinObject.get()},
            {"cleanerOwnSkinObject", h->cleanerOwnSkinObject.get()},
            {"hitCheckActiveRigidCheckObject", h->hitCheckActiveRigidCheckObject.get()},
            {"hitCheckTornadoRigidCheckObject", h->hitCheckTornadoRigidCheckObject.get()},
            {"hitCheckCleanerRigidCheckObject", h->hitCheckCleanerRigidCheckObject.get()},
            {"hitCheckUFORigidCheckObject", h->hitCheckUFORigidCheckObject.get()},
            {"smallManRigidCheckObject", h->smallManRigidCheckObject.get()},
            {"smallManXiFuRigidCheckObject", h->smallManXiFuRigidCheckObject.get()},
            {"ufoObject", h->ufoObject.get()},
            {"UFOOwnSkinObject", h->UFOOwnSkinObject.get()},
            {"ufoBombEffHolder", h->ufoBombEffHolder.get()},
            {"shaderHole", h->shaderHole.get()},
            {"holeCollider", h->holeCollider.get()},
            {"scriptProgressUnlock", h->scriptProgressUnlock ? &h->scriptProgressUnlock->gameObject() : nullptr},
            {"ActiveRigidCheckObject", h->ActiveRigidCheckObject.get()},
            {"countDownTimeObj", h->countDownTimeObj.get()},
        };
        for (const auto& [name, obj] : fields) {
            // These are expectations and not asserts, so one run reports every unset field. An
            // unset field fails the next check too, as null is within nothing.
            EXPECT_TRUE(obj) << name;
            // The object must belong to this hole's own tree: a handle to something elsewhere in
            // the stage would not move with the hole.
            EXPECT_TRUE(within(obj, &h->gameObject())) << name;
        }
        // Holders sit in their bodies, so that showing a body shows its look.
        EXPECT_TRUE(within(h->tornadoOwnSkinObject.get(), h->tornadoObject.get()));
        // If the holder stood beside the body, hiding the cleaner would leave its skin visible.
        EXPECT_TRUE(within(h->cleanerOwnSkinObject.get(), h->cleanerObject.get()));
        EXPECT_TRUE(within(h->UFOOwnSkinObject.get(), h->ufoObject.get()));
        EXPECT_TRUE(within(h->ufoBombEffHolder.get(), h->ufoObject.get()));
        // The three arrows are separate objects.
        EXPECT_EQ(std::set<GameObject*>({h->moneyIndicatorObject.get(), h->upgradeIndicatorObject.get(),
                                         h->nextIndicatorObject.get()}).size(),
                  3u);
    }
}

TEST_F(HoleLookContent, EatChecksAreTriggersOnTheirLayersAndOnlyThePlainOneStartsOn) {
    using namespace gameplay;
    auto* h = hole("stage01");
    ASSERT_TRUE(h);
    struct Check {
        const char* name;
        GameObject* obj;
        std::multiset<int> layers;
        bool active;
    };
    // The expected state of each eat check: which trigger layers its whole tree holds and whether
    // it starts active. The small man's check needs two triggers on different layers, the others
    // one each.
    const Check checks[] = {
        {"plain", h->hitCheckActiveRigidCheckObject.get(), {kLayerHoleHitEatCheck}, true},
        {"tornado", h->hitCheckTornadoRigidCheckObject.get(), {kLayerHoleHitEatCheck}, false},
        {"cleaner", h->hitCheckCleanerRigidCheckObject.get(), {kLayerHoleHitEatCheck}, false},
        {"saucer", h->hitCheckUFORigidCheckObject.get(), {kLayerHoleHitEatCheck}, false},
        {"small man", h->smallManRigidCheckObject.get(), {kLayerHoleHitEatCheckSmallMan, kLayerHoleHitSmallManEatCheck}, false},
        {"absorb", h->smallManXiFuRigidCheckObject.get(), {kLayerHoleHitSmallManXiFuCheck}, false},
    };
    std::set<GameObject*> distinct;
    for (const auto& c : checks) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.obj);
        // Collected so that two handles set to the same object show up after the loop; such a pair
        // could pass each row on its own.
        distinct.insert(c.obj);
        EXPECT_EQ(triggerLayers(*c.obj), c.layers);
        EXPECT_EQ(c.obj->activeSelf(), c.active);
    }
    EXPECT_EQ(distinct.size(), std::size(checks));
    // The cleaner's trigger is its check's first child: the hole moves that child under
    // the cleaner's intake.
    GameObject* first = h->hitCheckCleanerRigidCheckObject->child(0);
    ASSERT_TRUE(first);
    // The table above allows this check a single trigger in its whole tree. Finding it under the
    // first child proves that it moves along when the hole moves that child.
    EXPECT_EQ(triggerLayers(*first), std::multiset<int>{kLayerHoleHitEatCheck});
    // The attraction check's capsule starts at the plain radius the magnet widens.
    auto* capsule = h->ActiveRigidCheckObject->getComponent<kestle::CapsuleCollider>();
    ASSERT_TRUE(capsule);
    // Has to agree with the plain radius the hole uses, or the first change by the magnet would
    // start from another size.
    EXPECT_FLOAT_EQ(capsule->radius(), 1.2f);
    EXPECT_TRUE(capsule->isTrigger());
}

TEST_F(HoleLookContent, LightArrowsCoverRingAndCountDownHaveWhatTheHoleDrives) {
    auto* h = hole("stage01");
    ASSERT_TRUE(h);
    ASSERT_TRUE(h->holePointLightObject);
    EXPECT_EQ(h->holePointLightObject->type, kestle::LightType::Point);
    // A point light with range 0 would light nothing, even though the handle is set.
    EXPECT_GT(h->holePointLightObject->range, 0.0f);

    for (GameObject* a : {h->moneyIndicatorObject.get(), h->upgradeIndicatorObject.get(), h->nextIndicatorObject.get()}) {
        ASSERT_TRUE(a);
        SCOPED_TRACE(a->name());
        // The arrows must start hidden, since a stage that has just loaded has nothing to point at
        // yet.
        EXPECT_FALSE(a->activeSelf());
        auto* f = a->getComponent<kestle::MeshFilter>();
        ASSERT_TRUE(f && f->sharedMesh);
        // A mesh can be set and still be empty, so the triangles are checked as well as the
        // handle.
        EXPECT_FALSE(f->sharedMesh->triangles().empty());
    }

    auto* cover = h->holeCoverObject->getComponent<kestle::MeshRenderer>();
    ASSERT_TRUE(cover);
    // The cover needs a material from the start, not just a renderer.
    EXPECT_TRUE(cover->sharedMaterial());

    GameObject& ring = h->scriptProgressUnlock->gameObject();
    EXPECT_FALSE(ring.activeSelf());
    // The sprite is found by its name, so renaming it in the stage breaks this link.
    GameObject* sprite = ring.findChild("spriteProgress");
    ASSERT_TRUE(sprite);
    auto* renderer = sprite->getComponent<kestle::SpriteRenderer>();
    ASSERT_TRUE(renderer && renderer->sharedMaterial());
    // The material itself must list _Angle among its floats, as the value that sets how much of
    // the ring is drawn.
    EXPECT_TRUE(renderer->sharedMaterial()->floats().count("_Angle"));

    EXPECT_FALSE(h->countDownTimeObj->activeSelf());
}

TEST_F(HoleLookContent, EveryEffectLoadsWithAParticleSystemOnItsFirstChild) {
    // These names are joined to the effect folder's path, so each must match its asset exactly.
    for (const char* name : {"fx_wind_02", "fx_wind_08", "fx_wind_09", "fx_wind_10", "fx_wind_b", "235_line_01", "fx_ex_01"}) {
        SCOPED_TRACE(name);
        GameObject* fx = load(std::string("Assets/Game/res/effect/") + name);
        ASSERT_TRUE(fx);
        // Asserted first, because the next line takes child 0 and needs at least one child.
        ASSERT_GT(fx->childCount(), 0);
        EXPECT_TRUE(fx->child(0)->getComponent<kestle::ParticleSystem>());
    }
}

bool hasIdleAndAttack(const GameObject& model) {
    // Takes the first animator in the tree, hidden ones included. Both states must be on its layer
    // 0; a model without an animator gives false.
    auto* anim = model.getComponentInChildren<kestle::Animator>(true);
    return anim && anim->hasState(0, "atk") && anim->hasState(0, "idle");
}

TEST_F(HoleLookContent, CleanerAndSaucerModelsCarryWhatTheHoleLooksFor) {
    GameObject* cleaner = load("Assets/Game/res/holeDependent/xichenqi");
    ASSERT_TRUE(cleaner);
    // The backpack holder may sit at any depth and may be hidden, so the whole tree is searched.
    EXPECT_TRUE(cleaner->getComponentInChildren<CleanerBeibaoHolderScript>(true));
    EXPECT_TRUE(hasIdleAndAttack(*cleaner));

    GameObject* ufo = load("Assets/Game/res/holeDependent/UFO");
    ASSERT_TRUE(ufo);
    auto* beam = ufo->getComponentInChildren<UFOEatHolderScript>(true);
    ASSERT_TRUE(beam);
    // Finding the beam's script is not enough: its particle handle must be set in the asset too.
    EXPECT_TRUE(beam->eatParticle);
}

// A model's shape: the meshes of its parts and where they stand, rounded.
std::string shapeOf(const GameObject& o) {
    std::string out;
    for (auto* f : o.getComponentsInChildren<kestle::MeshFilter>(true)) {
        // The position is local to the part's parent, so where the model as a whole stands makes
        // no difference.
        const glm::vec3 p = f->transform().localPosition();
        // Positions are cut to tenths: a part of 24 vertices at (0.25, 0, -0.31) gives
        // "24@2,0,-3;". Colour, scale and rotation are left out, so two models that differ only in
        // these count as alike.
        out += std::to_string(f->sharedMesh ? f->sharedMesh->vertexCount() : 0) + "@" +
               std::to_string(int(p.x * 10)) + "," + std::to_string(int(p.y * 10)) + "," + std::to_string(int(p.z * 10)) + ";";
    }
    return out;
}

TEST_F(HoleLookContent, EverySkinRowsModelLoadsInItsColourAndNoTwoLookAlike) {
    std::string error;
    // Reads the shipped document directly, because the fixture has loaded the small test
    // configuration in its place.
    auto doc = kestle::readJsonAsset("Assets/Game/cfg/allCfgDb.json", &error);
    ASSERT_TRUE(doc) << error;
    const auto& rows = (*doc)["skin_template_db"];
    ASSERT_TRUE(rows.is_object());
    // Without rows the loop below would check nothing and the test would pass.
    ASSERT_FALSE(rows.empty());
    std::map<std::string, std::string> shapes; // shape -> skin id
    for (const auto& [id, row] : rows.items()) {
        SCOPED_TRACE("skin " + id);
        GameObject* model = load(row.value("prefab", ""));
        ASSERT_TRUE(model);
        EXPECT_TRUE(hasIdleAndAttack(*model));
        // Compared both ways: a cleaner skin needs the holder, and any other skin must not have
        // one. A row without the column counts as no cleaner.
        EXPECT_EQ(model->getComponentInChildren<CleanerBeibaoHolderScript>(true) != nullptr, row.value("bCleaner", false));
        // Its first part is drawn in the row's colour.
        auto* part = model->getComponentInChildren<kestle::MeshRenderer>(true);
        ASSERT_TRUE(part && part->sharedMaterial());
        const kestle::Color c = part->sharedMaterial()->color;
        // Material colours run from 0 to 1 and the row's from 0 to 255. A stored 0.5 gives 127.5,
        // which still matches 128 within 0.6. The default -1 is at least 1 away from any valid
        // colour, so a row without the column fails.
        EXPECT_NEAR(c.r * 255, row.value("r", -1), 0.6);
        EXPECT_NEAR(c.g * 255, row.value("g", -1), 0.6);
        EXPECT_NEAR(c.b * 255, row.value("b", -1), 0.6);
        // emplace keeps the first entry when the shape is already there, so on a repeat the
        // iterator leads to the earlier skin, which the message then names.
        auto [at, fresh] = shapes.emplace(shapeOf(*model), id);
        EXPECT_TRUE(fresh) << "looks like skin " << at->second;
    }
}

} // namespace
