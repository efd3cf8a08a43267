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
#include "tests/support/EngineTest.h"

using hole::test::EngineTest;
using namespace kestle;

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
    Screen::setSize(1080, 1920);
    auto* go = GameObject::create("Cam");
    auto* cam = go->addComponent<Camera>();
    go->transform().setPosition({0, 10, -10});
    go->transform().setEulerAngles({45, 0, 0}); // looking down and forward

    // The screen centre looks along forward.
    Ray r = cam->screenPointToRay({540, 960, 0});
    EXPECT_NEAR(glm::dot(r.direction, go->transform().forward()), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::length(r.origin - go->transform().position()), cam->nearClipPlane, 1e-4f);

    const glm::vec3 points[] = {{0, 0, 0}, {3, 0, 2}, {-4, 1, 5}, {2, -1, -3}};
    for (auto p : points) {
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
    EXPECT_LT(cam->worldToScreenPoint({0, 0, 20}).z, 40);
    EXPECT_LT(cam->worldToScreenPoint({0, 10, -20}).z, 0) << "behind the camera";
}

TEST_F(EngineTest, RendererMaterialIsAnOwnCopySharedMaterialIsShared) {
    auto shared = std::make_shared<Material>();
    shared->color = Color(1, 0, 0);
    auto* a = GameObject::create("A")->addComponent<MeshRenderer>();
    auto* b = GameObject::create("B")->addComponent<MeshRenderer>();
    a->setSharedMaterial(shared);
    b->setSharedMaterial(shared);
    a->material()->color = Color(0, 1, 0);
    EXPECT_EQ(b->sharedMaterial()->color, Color(1, 0, 0));
    EXPECT_EQ(a->sharedMaterial()->color, Color(0, 1, 0));
    Material* own = a->material();
    EXPECT_EQ(a->material(), own) << "the copy is made once";
    b->sharedMaterial()->setFloat("_Glossiness", 0.25f);
    EXPECT_FLOAT_EQ(shared->getFloat("_Glossiness"), 0.25f);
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
    ps->play();
    EXPECT_TRUE(kid->isPlaying());
    runFrames(20, 0.05f);
    EXPECT_FALSE(kid->isPlaying());
    EXPECT_TRUE(ps->isPlaying());
    ps->pause(false);
    EXPECT_TRUE(ps->isPaused());
    EXPECT_FALSE(ps->isPlaying());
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
    EXPECT_EQ(o->getComponent<Light>()->type, LightType::Point);
    EXPECT_EQ(o->getComponent<TextMesh>()->text, "99%");
    EXPECT_FALSE(o->getComponent<ParticleSystem>()->isPlaying());
    EXPECT_EQ(o->getComponent("Renderer"), mr);

    RenderSettings::setAmbientLight(Color(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(RenderSettings::ambientLight(), Color(0.5f, 0.5f, 0.5f));
}
