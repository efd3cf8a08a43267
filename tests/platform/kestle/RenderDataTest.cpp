// Render data: camera picking maths, materials shared or owned, particle state, and
// render components from templates.
#include "platform/kestle/Application.h"
#include "platform/kestle/Camera.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Light.h"
#include "platform/kestle/MeshRenderer.h"
#include "platform/kestle/ParticleSystem.h"
#include "platform/kestle/RenderSettings.h"
#include "platform/kestle/Template.h"
#include "platform/kestle/TextMesh.h"
#include "platform/kestle/TrailRenderer.h"
#include "tests/support/EngineTest.h"

#include <fstream>

using hole::test::EngineTest;
using namespace kestle;

// Checks the state behind rendering by value: which camera counts as main, how screen and world
// points map onto each other, when a renderer copies its materials, and how trails and particle
// systems change as frames pass. Each test creates its own objects, and trails and effects age
// only through the step and runFrames calls it makes. The expected numbers follow from the screen
// size, frame length or JSON set in the same test.
TEST_F(EngineTest, MainCameraIsTheEnabledOneTaggedMainCamera) {
    auto* other = GameObject::create("Other")->addComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr);
    auto* go = GameObject::create("MainCamera");
    go->setTag("MainCamera");
    auto* cam = go->addComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
    cam->setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    cam->setEnabled(true);
    go->setActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{other});
}

TEST_F(EngineTest, ScreenPointRayAndWorldToScreenAgree) {
    // The pixel values below depend on this size: (540, 960) is the centre only of a 1080 by 1920
    // screen.
    Screen::setSize(1080, 1920);
    auto* go = GameObject::create("Cam");
    auto* cam = go->addComponent<Camera>();
    go->transform().setPosition({0, 10, -10});
    go->transform().setEulerAngles({45, 0, 0}); // looking down and forward

    // The screen centre looks along forward.
    Ray r = cam->screenPointToRay({540, 960, 0});
    EXPECT_NEAR(glm::dot(r.direction, go->transform().forward()), 1.0f, 1e-5f);
    // A ray starts on the near plane and not at the camera, so at the screen centre its origin
    // lies exactly nearClipPlane ahead.
    EXPECT_NEAR(glm::length(r.origin - go->transform().position()), cam->nearClipPlane, 1e-4f);

    const glm::vec3 points[] = {{0, 0, 0}, {3, 0, 2}, {-4, 1, 5}, {2, -1, -3}};
    for (auto p : points) {
        // The z of a screen point is its depth along the camera's forward axis. Keeping it is what
        // lets screenToWorldPoint return to the same point; x and y alone give just a ray.
        glm::vec3 s = cam->worldToScreenPoint(p);
        ASSERT_GT(s.z, 0) << "in front";
        Ray ray = cam->screenPointToRay(s);
        glm::vec3 toP = glm::normalize(p - ray.origin);
        EXPECT_NEAR(glm::dot(toP, ray.direction), 1.0f, 1e-4f);
        glm::vec3 back = cam->screenToWorldPoint(s);
        EXPECT_NEAR(glm::length(back - p), 0.0f, 1e-3f);
    }
    // Upper screen half is above the centre ray.
    EXPECT_GT(cam->worldToScreenPoint({0, 5, 0}).y, 960);
    // The point is 10 below and 30 ahead of the camera, so its depth along the 45 degree view is
    // (10 + 30) * 0.7071, about 28.3. The sideways or straight-line distance plays no part.
    EXPECT_LT(cam->worldToScreenPoint({0, 0, 20}).z, 40);
    // Ten units straight back gives a depth of -10 * 0.7071, about -7.1, so callers can tell
    // points behind the camera by the sign of z.
    EXPECT_LT(cam->worldToScreenPoint({0, 10, -20}).z, 0) << "behind the camera";
}

TEST_F(EngineTest, RendererMaterialIsAnOwnCopySharedMaterialIsShared) {
    auto shared = std::make_shared<Material>();
    shared->color = Color(1, 0, 0);
    auto* a = GameObject::create("A")->addComponent<MeshRenderer>();
    auto* b = GameObject::create("B")->addComponent<MeshRenderer>();
    a->setSharedMaterial(shared);
    b->setSharedMaterial(shared);
    // The first call to material() copies the shared material and puts the copy in the renderer's
    // slot. That is why a's sharedMaterial() is green afterwards, while b still holds the red one.
    a->material()->color = Color(0, 1, 0);
    EXPECT_EQ(b->sharedMaterial()->color, Color(1, 0, 0));
    EXPECT_EQ(a->sharedMaterial()->color, Color(0, 1, 0));
    Material* own = a->material();
    EXPECT_EQ(a->material(), own) << "the copy is made once";
    // Writing through sharedMaterial() makes no copy, so the change lands in the object every
    // holder sees.
    b->sharedMaterial()->setFloat("_Glossiness", 0.25f);
    EXPECT_FLOAT_EQ(shared->getFloat("_Glossiness"), 0.25f);
}

TEST_F(EngineTest, OrthographicCameraMapsScreenAndWorldBothWays) {
    Screen::setSize(1080, 1920);
    auto* go = GameObject::create("Cam");
    auto* cam = go->addComponent<Camera>();
    cam->orthographic = true;
    // This is half the view height in world units: 16 units cover 1920 pixels, and the half width
    // is 8 * 1080 / 1920 = 4.5.
    cam->orthographicSize = 8;
    go->transform().setPosition({2, 20, 0});
    go->transform().setEulerAngles({90, 0, 0}); // straight down
    // The bottom-left corner at depth 20 lies half the view's width and height away.
    glm::vec3 corner = cam->screenToWorldPoint({0, 0, 20});
    // The camera stands at x 2, so the left edge is at 2 - 4.5 = -2.5. Depth 20 from height 20
    // brings y to 0.
    EXPECT_NEAR(corner.x, 2 - 8 * 1080.0f / 1920.0f, 1e-4f);
    EXPECT_NEAR(corner.y, 0, 1e-4f);
    EXPECT_NEAR(corner.z, -8, 1e-4f) << "screen up is world +Z when looking down";
    glm::vec3 s = cam->worldToScreenPoint({3, 0, 4});
    EXPECT_NEAR(glm::length(cam->screenToWorldPoint(s) - glm::vec3(3, 0, 4)), 0, 1e-3f);
    Ray r = cam->screenPointToRay(s);
    EXPECT_NEAR(glm::dot(r.direction, go->transform().forward()), 1.0f, 1e-5f) << "rays run parallel";
    // With parallel rays the offset from the centre must sit in the origin, so x is that of the
    // world point, 3, and not the camera's 2.
    EXPECT_NEAR(r.origin.x, 3, 1e-4f);
}

TEST_F(EngineTest, OwnMaterialCopiesAreMadeOncePerSlotAndAgainAfterANewSharedOne) {
    auto belt = std::make_shared<Material>();
    belt->name = "ConveyorMat";
    auto body = std::make_shared<Material>();
    auto* r = GameObject::create("Grinder")->addComponent<MeshRenderer>();
    r->sharedMaterials = {body, belt};
    // Asking for the whole list copies each slot, and the copies replace body and belt in the
    // renderer. The returned pointers stay the same on later calls until a slot gets a new shared
    // material.
    auto own = r->materials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_NE(own[1], belt.get());
    EXPECT_EQ(own[1]->name, "ConveyorMat");
    EXPECT_EQ(r->materials(), own) << "asked again: the same copies";
    EXPECT_EQ(r->material(), own[0]);
    own[1]->mainTextureOffset.y -= 0.5f;
    EXPECT_EQ(belt->mainTextureOffset.y, 0.0f);

    // A clone shares the original's materials and makes its own copy when it asks.
    auto* copy = instantiate(r->gameObject())->getComponent<MeshRenderer>();
    // The clone takes what the slots hold now, which is the original's copy and no longer body.
    // Asking for its own material then copies that once more, so the two renderers can be changed
    // apart.
    EXPECT_EQ(copy->sharedMaterial(), own[0]);
    EXPECT_NE(copy->material(), own[0]);
    EXPECT_EQ(r->material(), own[0]) << "the original keeps its copy";

    // Assigning a shared material ends the slot's claim to have its own copy. Without that, the
    // next material() call would hand out body itself and edits would leak to its other users.
    r->setSharedMaterial(body);
    EXPECT_NE(r->material(), own[0]) << "a new shared material is copied afresh";
    EXPECT_NE(r->material(), body.get());
}

TEST_F(EngineTest, MaterialFilesAreSharedAcrossInstancesInlineOnesAreNot) {
    auto file = dataDir() / "prop.mat";
    std::ofstream(file) << R"({"name": "Prop", "color": "#FF0000", "renderQueue": 2000, "offset": [0.5, 0],
                              "scale": [2, 2], "floats": {"_Angle": 90}, "colors": {"_MainColor": [0, 0, 1]}})";
    // A text entry in the materials list names a file, while an object entry holds the material's
    // data in place. FILE is replaced below because the path is known only at run time.
    Json doc = Json::parse(R"({"components": [{"type": "MeshRenderer", "fields": {"materials": ["FILE", {"color": [0, 1, 0]}]}}]})");
    doc["components"][0]["fields"]["materials"][0] = file.string();
    std::string err;
    auto t = Template::fromJson(doc, "prop", &err);
    ASSERT_TRUE(t) << err;
    auto* a = t->instantiate()->getComponent<MeshRenderer>();
    // A second instance of the same template, needed to tell what is shared between instances from
    // what is built for each.
    auto* b = t->instantiate()->getComponent<MeshRenderer>();
    Material* m = a->sharedMaterial();
    EXPECT_EQ(m->mainTextureOffset, glm::vec2(0.5f, 0));
    EXPECT_EQ(m->mainTextureScale, glm::vec2(2, 2));
    EXPECT_FLOAT_EQ(m->getFloat("_Angle"), 90);
    EXPECT_EQ(m->getColor("_MainColor"), Color(0, 0, 1));
    m->renderQueue = 2490; // what a swallowable object does at start
    EXPECT_EQ(b->sharedMaterial()->renderQueue, 2490) << "every renderer naming the file shares it";
    EXPECT_NE(a->sharedMaterials[1], b->sharedMaterials[1]) << "inline data is built per instance";
}

TEST_F(EngineTest, TrailKeepsRecentPositionsUntilCleared) {
    auto* go = GameObject::create("Bill");
    auto* trail = go->addComponent<TrailRenderer>();
    trail->time = 0.5f;
    // The position is set before each step so that the step records it. The last one is x = 29 *
    // 0.2 = 5.8, stored at the back of the list; the oldest is at the front.
    for (int i = 0; i < 30; ++i) {
        go->transform().setPosition({i * 0.2f, 0, 0});
        step(0.05f);
    }
    // 0.5 s at 0.05 s a frame: the last 11 positions.
    EXPECT_EQ(trail->positionCount(), 11);
    EXPECT_NEAR(trail->points().back().position.x, 29 * 0.2f, 1e-4f);
    // Another 0.05 s pushes the oldest point past the 0.5 s limit, and nothing replaces it because
    // the object has not moved: 11 becomes 10.
    step(0.05f);
    EXPECT_EQ(trail->positionCount(), 10) << "standing still adds no point";
    // Clearing must come before the jump, or the remaining points near x 5.8 would be joined to
    // the one at 100.
    trail->clear();
    go->transform().setPosition({100, 0, 0});
    step(0.05f);
    ASSERT_EQ(trail->positionCount(), 1) << "no streak from the old place";
    EXPECT_EQ(trail->points().front().position.x, 100);
}

TEST_F(EngineTest, ParticleSystemPlaysStopsAndEndsWhenNotLooping) {
    auto* root = GameObject::create("Fx");
    auto* ps = root->addComponent<ParticleSystem>();
    EXPECT_TRUE(ps->isPlaying()) << "play on awake";
    auto* kid = GameObject::create("Sparks", root)->addComponent<ParticleSystem>();
    ps->stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(kid->isPlaying()) << "stop reaches children";
    kid->loop = false;
    kid->duration = 0.5f;
    // Play on the parent also starts the child, as stop did.
    ps->play();
    EXPECT_TRUE(kid->isPlaying());
    // 20 frames of 0.05 s make 1 s, twice the child's duration, so it has ended while its parent
    // runs on.
    runFrames(20, 0.05f);
    EXPECT_FALSE(kid->isPlaying());
    EXPECT_TRUE(ps->isPlaying());
    ps->pause(false);
    // Paused and playing exclude each other, so code that waits for an effect to end must not take
    // a false isPlaying() alone as the end.
    EXPECT_TRUE(ps->isPaused());
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(EngineTest, ParticleEffectsRestartWhenShownAgainAndPlayAllUnderAnObject) {
    auto* fx = GameObject::create("Bump");
    auto* burst = GameObject::create("Burst", fx)->addComponent<ParticleSystem>();
    burst->loop = false;
    burst->duration = 1;
    // These frames at the default length must add up to more than the 1 s duration for the burst
    // to end.
    runFrames(90);
    EXPECT_FALSE(burst->isPlaying()) << "a burst ends after its duration";
    // The switch is made on the parent, so the effect must react to its whole branch being hidden
    // and shown, even after it has run out.
    fx->setActive(false);
    fx->setActive(true);
    EXPECT_TRUE(burst->isPlaying()) << "shown again, it plays again from the start";
    EXPECT_NEAR(burst->time(), 0, 1e-6f);

    auto* other = GameObject::create("Smoke", fx)->addComponent<ParticleSystem>();
    // The flag governs automatic starts only; playAll must still start this system.
    other->playOnAwake = false;
    ParticleSystem::stopAll(*fx);
    EXPECT_FALSE(burst->isPlaying());
    ParticleSystem::playAll(*fx);
    EXPECT_TRUE(burst->isPlaying());
    EXPECT_TRUE(other->isPlaying());
    runFrames(30);
    // Gives the counter something to lose, so that the zero after restart means it was reset along
    // with the time.
    burst->emit(5);
    burst->restart();
    EXPECT_EQ(burst->emitted(), 0);
    EXPECT_NEAR(burst->time(), 0, 1e-6f);
}

TEST_F(EngineTest, RenderComponentsComeFromTemplates) {
    Json doc = Json::parse(R"({"name": "Prop", "components": [
        {"type": "MeshFilter", "fields": {"mesh": "builtin:box"}},
        {"type": "MeshRenderer", "fields": {"materials": [{"color": "#00FF00", "texture": "Assets/Game/tex/a.png",
                                                           "floats": {"_Metallic": 0.5}}]}},
        {"type": "Light", "fields": {"type": 2, "intensity": 2.5, "color": [1, 0.5, 0]}},
        {"type": "TextMesh", "fields": {"text": "99%", "fontSize": 40}},
        {"type": "ParticleSystem", "fields": {"playOnAwake": false, "loop": false}}]})");
    std::string err;
    auto t = Template::fromJson(doc, "prop", &err);
    ASSERT_TRUE(t) << err;
    auto* o = t->instantiate();
    EXPECT_EQ(o->getComponent<MeshFilter>()->sharedMesh, Mesh::primitive(PrimitiveType::Box));
    auto* mr = o->getComponent<MeshRenderer>();
    ASSERT_NE(mr->sharedMaterial(), nullptr);
    EXPECT_EQ(mr->sharedMaterial()->color, Color(0, 1, 0));
    EXPECT_EQ(mr->sharedMaterial()->mainTexture, "Assets/Game/tex/a.png");
    EXPECT_FLOAT_EQ(mr->sharedMaterial()->getFloat("_Metallic"), 0.5f);
    // The template gives the type as the plain number 2, so the enum's values are part of the file
    // format and renumbering them would change existing templates.
    EXPECT_EQ(o->getComponent<Light>()->type, LightType::Point);
    EXPECT_EQ(o->getComponent<TextMesh>()->text, "99%");
    // The flag comes from the template and is set before the component wakes, so the system never
    // starts. Setting it after addComponent would be too late for that.
    EXPECT_FALSE(o->getComponent<ParticleSystem>()->isPlaying());
    // A lookup by base class name finds the derived component.
    EXPECT_EQ(o->getComponent("Renderer"), mr);

    RenderSettings::setAmbientLight(Color(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(RenderSettings::ambientLight(), Color(0.5f, 0.5f, 0.5f));
}
