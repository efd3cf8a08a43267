// Views, panels and helpers that load through ResLoader: UI packages, panel effects,
// particle effects, pictures into loaders; and the helpers around the engine side of
// UI nodes (transforms, painting, screen points, child search, press scaling).
//
// Assets are put straight into the resource cache, so they arrive before the call
// returns; an address that is not there has no bundle manager to load it and answers
// null.
#include "tests/framework/res/ResFixture.h"
#include "tests/framework/view/ViewTestSupport.h"

#include "framework/res/ResAssets.h"
#include "framework/res/ResKestle.h"
#include "framework/res/ResLoader.h"
#include "framework/view/GEffect.h"
#include "framework/view/ObjExtentions.h"
#include "framework/view/PanelBase.h"
#include "framework/view/ScaleButton.h"
#include "framework/view/ToolsUI.h"
#include "platform/kestle/Application.h"
#include "platform/kestle/Camera.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/MeshRenderer.h"
#include "platform/kestle/ParticleSystem.h"
#include "platform/kestle/Template.h"
#include "platform/wexa/Loader.h"
#include "platform/wexa/Root.h"

#include <fstream>
#include <sstream>

using namespace viewtest;

namespace {

// Stores the object under the same key ResLoader derives from the address, together with its
// bundle name. A key built any other way would miss, and the load would then answer null. Caching
// the same address again replaces the earlier entry.
void cache(const std::string& address, std::shared_ptr<kestle::Object> obj) {
    auto key = ResLoader::getObjectCacheKey(address, ResLoader::getAssetNameByKey(address));
    ResLoader::OBJECT_CACHE[key] = ResObject{ResLoader::getAssetBundleNameByKey(address), std::move(obj)};
}

// Parses the JSON into a template and caches it wrapped as an asset. The assertion leaves only
// this helper when parsing fails, so the calling test carries on without the cached entry.
void cacheTemplate(const std::string& address, const char* json) {
    auto t = kestle::Template::fromJson(kestle::Json::parse(json), address);
    ASSERT_TRUE(t);
    cache(address, std::make_shared<res::TemplateAsset>(t));
}

using restest::png;

// Two particle systems, one on the root and one on a child, so tests can tell whether the whole
// tree is searched. Neither plays on awake, so a playing system must have been started by a call.
// The root also has a renderer, which the sorting order check reads.
const char* kBoom = R"({"name": "boom", "components": [{"type": "ParticleSystem", "fields": {"playOnAwake": false}},
                                                       {"type": "MeshRenderer"}],
                        "children": [{"name": "sparks", "components": [{"type": "ParticleSystem",
                                                                         "fields": {"playOnAwake": false}}]}]})";

class EffectBannerPanel : public PanelBase {
public:
    wexa::Graph* holder = nullptr;
    std::string PANEL_NAME() override { return "banner"; }
    std::string getSourceName() override { return "ui://vta/Banner"; }
    // Looks the node up by its plain name on the content instead of using the prefixed binding;
    // the cast gives null if the child is absent or is not a graph.
    void getExportNodeNames() override { holder = dynamic_cast<wexa::Graph*>(resNode->getChild("holder")); }
};

class PlainView : public ViewBase {
public:
    std::string source = "ui://vta/PanelPlain";
    std::string getSourceName() override { return source; }
    void getExportNodeNames() override {}
};

// Adds nothing to the base class. The painting test attaches it to an object named Main to show
// that drawToTexture refuses to work before it exists and works afterwards.
class MainBehaviour : public kestle::Behaviour {};

class ViewResourceTest : public ViewTest {
protected:
    // The order matters: the base set-up resets the Director, so initialising it has to come last.
    // The resource cache is emptied in between, which keeps assets cached by one test from
    // reaching the next.
    void SetUp() override {
        ViewTest::SetUp();
        ResLoader::reset();
        Director::init();
    }
    void TearDown() override {
        // The cache is emptied before the base tear-down, while the engine is still up.
        ResLoader::reset();
        ViewTest::TearDown();
    }
    // Loads the package ahead of time, so a panel opened next has its content as soon as openPanel
    // returns.
    static void loadVta() { ASSERT_NE(wexa::Package::addPackage(dataPackage("vta")), nullptr); }
};

} // namespace

TEST_F(ViewResourceTest, ViewLoadsItsPackageThroughTheResourceLoader) {
    // Replaces the loader that the fixture installed, which would read the package straight from
    // the test data folder and never touch ResLoader.
    ViewBase::setPackageLoader(nullptr); // the real loader
    std::ifstream in(dataPackage("vta") + "_wex.bytes");
    std::stringstream text;
    text << in.rdbuf();
    auto desc = std::make_shared<res::TextAsset>();
    desc->setBytes(text.str());
    cache("Assets/Game/wexa/vta/vta_wex.bytes", desc);

    auto v = std::make_shared<PlainView>();
    EXPECT_EQ(v->resTransform(), nullptr);
    bool ok = false;
    v->create([&](bool r) { ok = r; });
    EXPECT_TRUE(ok);
    EXPECT_TRUE(log().contains("异步加载资源:ui://vta/PanelPlain"));
    ASSERT_NE(v->resTransform(), nullptr);
    EXPECT_EQ(v->resTransform(), &v->resNode->displayObject()->transform());

    // A package nobody can load: the opener hears false and may create the view again.
    auto missing = std::make_shared<PlainView>();
    missing->source = "ui://nowhere/Item";
    int answers = 0;
    // Set back to true so that the false checked below can only come from the callback.
    ok = true;
    missing->create([&](bool r) { ok = r, ++answers; });
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(missing->isLoading());
    v->dispose();
    EXPECT_EQ(v->resTransform(), nullptr);
}

TEST_F(ViewResourceTest, PanelEffectSitsInItsHolderUntilItsTimeOrThePanel) {
    loadVta();
    cacheTemplate("Assets/Game/eff/boom", kBoom);
    cacheTemplate("Assets/Game/eff/glow", kBoom);
    auto p = Director::openPanel<EffectBannerPanel>();
    ASSERT_NE(p->holder, nullptr);

    kestle::GameObject* timed = nullptr;
    // The arguments after the holder are a lifetime of 2 seconds and a scale of 0.5. The template
    // is cached, so the callback has run by the time the call returns.
    p->addEffect("Assets/Game/eff/boom", p->holder, 2, 0.5f, [&](kestle::GameObject* o) { timed = o; });
    ASSERT_NE(timed, nullptr);
    // A handle turns false once its object is destroyed, so it can be tested later, when the raw
    // pointer must no longer be followed.
    kestle::Handle<kestle::Object> timedH(timed);
    EXPECT_EQ(timed->parent(), p->holder->displayObject());
    EXPECT_EQ(timed->transform().localPosition(), glm::vec3(20, 30, 100));
    EXPECT_EQ(timed->transform().localScale(), glm::vec3(0.5f));
    EXPECT_EQ(p->holder->nativeObject().get(), timed);
    ASSERT_EQ(p->effs["Assets/Game/eff/boom"].size(), 1u);

    kestle::GameObject* kept = nullptr;
    // A lifetime of 0 means no timer: this effect stays until the panel is disposed.
    p->addEffect("Assets/Game/eff/glow", p->holder, 0, 1, [&](kestle::GameObject* o) { kept = o; });
    ASSERT_NE(kept, nullptr);
    kestle::Handle<kestle::Object> keptH(kept);
    runFrames(115); // 1.92 s
    EXPECT_TRUE(timedH);
    // 115 + 10 frames make about 2.08 s, just past the lifetime. The finished effect is destroyed
    // and its address leaves the map, while the other effect in the same holder stays.
    runFrames(10);
    EXPECT_FALSE(timedH);
    EXPECT_EQ(p->effs.count("Assets/Game/eff/boom"), 0u);
    ASSERT_EQ(p->effs["Assets/Game/eff/glow"].size(), 1u); // the one without a duration
    EXPECT_TRUE(keptH);

    bool called = false;
    // The object is already destroyed; the pointer serves only as a non-null starting value, so
    // that the null must come from the callback.
    kestle::GameObject* none = timed;
    p->addEffect("Assets/Game/eff/missing", p->holder, 0, 1, [&](kestle::GameObject* o) { called = true, none = o; });
    EXPECT_TRUE(called);
    EXPECT_EQ(none, nullptr);

    p->dispose();
    EXPECT_FALSE(keptH);
    EXPECT_TRUE(p->effs.empty());
    none = timed;
    // After disposal the request still answers, with null, even though this template is cached.
    p->addEffect("Assets/Game/eff/boom", nullptr, 0, 1, [&](kestle::GameObject* o) { none = o; });
    EXPECT_EQ(none, nullptr);
}

TEST_F(ViewResourceTest, ParticleEffectPlaysThenDisposesItselfAfterItsTime) {
    cacheTemplate("Assets/Game/eff/boom", kBoom);
    int loaded = 0;
    auto e = GEffect::create("Assets/Game/eff/boom", [&](GEffect&) { ++loaded; });
    ASSERT_EQ(loaded, 1);
    ASSERT_NE(e->gameObject(), nullptr);
    EXPECT_EQ(e->gameObject()->name(), "boom");
    // Both the root's system and the child's are collected, so play and stop reach the whole
    // effect.
    ASSERT_EQ(e->ps.size(), 2u);
    e->load("Assets/Game/eff/boom", [&](GEffect&) { ++loaded; }); // loaded already: nothing
    EXPECT_EQ(loaded, 1);

    e->setOrderInLayer(7);
    EXPECT_EQ(e->ps[0]->getComponent<kestle::Renderer>()->sortingOrder, 7);
    e->play(1);
    EXPECT_TRUE(e->ps[0]->isPlaying());
    EXPECT_TRUE(e->ps[1]->isPlaying());
    // Stopping the particles does not cancel the timer begun by play(1): after 62 frames, about
    // 1.03 s, the effect has still disposed itself, destroyed its object and emptied its list.
    e->stop();
    EXPECT_FALSE(e->ps[1]->isPlaying());
    kestle::Handle<kestle::Object> obj(e->gameObject());
    runFrames(62);
    EXPECT_TRUE(e->isDisposed());
    EXPECT_FALSE(obj);
    EXPECT_TRUE(e->ps.empty());

    auto idle = GEffect::create("", nullptr); // no address: nothing loads, play does nothing
    idle->play(1);
    EXPECT_FALSE(idle->isLoaded());
}

TEST_F(ViewResourceTest, LoadFromAssetAddressShowsThePictureOnlyInALiveLoader) {
    std::string err;
    auto tex = res::Texture2D::decode("pic", png(64, 32), err);
    ASSERT_TRUE(tex) << err;
    cache("Assets/Game/ui/pic.png", tex);

    auto l = std::make_shared<wexa::Loader>();
    // The picture is already cached, so the loader shows it before the call returns and no frame
    // is needed.
    ObjExtentions::loadFromAA(l.get(), "Assets/Game/ui/pic.png");
    ASSERT_NE(l->texture(), nullptr);
    EXPECT_EQ(l->texture()->width, 64);
    EXPECT_EQ(l->texture()->height, 32);
    auto shown = l->texture();

    ObjExtentions::loadFromAA(l.get(), "Assets/Game/ui/missing.png"); // does not load: unchanged
    ObjExtentions::loadFromAA(l.get(), "");
    EXPECT_EQ(l->texture(), shown);

    auto gone = std::make_shared<wexa::Loader>();
    gone->dispose();
    // This picture is cached and would load, so the null texture comes from the loader having been
    // disposed.
    ObjExtentions::loadFromAA(gone.get(), "Assets/Game/ui/pic.png");
    EXPECT_EQ(gone->texture(), nullptr);
    ObjExtentions::loadFromAA(nullptr, "Assets/Game/ui/pic.png"); // no crash
}

TEST_F(ViewResourceTest, DrawToTextureNeedsTheMainBehaviourAndPaintsOneFrameLater) {
    auto n = std::make_shared<wexa::Component>();
    n->setSize(100, 50);
    wexa::Root::inst().addChild(n);
    bool called = false;
    // Starts as a real texture, so the null checked below proves that the callback passed it.
    wexa::TexturePtr got = std::make_shared<wexa::Texture>();
    ToolsUI::drawToTexture(n.get(), 2, [&](wexa::TexturePtr t) { called = true, got = t; });
    EXPECT_TRUE(called);
    EXPECT_EQ(got, nullptr);

    kestle::GameObject::create("Main")->addComponent<MainBehaviour>();
    called = false;
    // With the behaviour present, the node enters painting mode at once but the callback waits for
    // the frame. The texture is the node's size times the scale, 100 x 50 at 2 giving 200 x 100,
    // and painting mode is off again afterwards.
    ToolsUI::drawToTexture(n.get(), 2, [&](wexa::TexturePtr t) { called = true, got = t; });
    EXPECT_FALSE(called);
    EXPECT_TRUE(n->paintingMode());
    step();
    ASSERT_TRUE(called);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->width, 200);
    EXPECT_EQ(got->height, 100);
    EXPECT_FALSE(n->paintingMode());

    called = false;
    ToolsUI::drawToTexture(n.get(), 1, [&](wexa::TexturePtr t) { called = true, got = t; });
    n->dispose(); // gone before the frame ends: null
    step();
    EXPECT_TRUE(called);
    EXPECT_EQ(got, nullptr);
}

TEST_F(ViewResourceTest, WorldPointToUiScreenPointCountsYFromTheTop) {
    EXPECT_EQ(ToolsUI::worldToUIScreenPoint(nullptr, {1, 2, 3}), glm::vec3(0, 0, 0));
    auto* go = kestle::GameObject::create("Cam");
    auto* cam = go->addComponent<kestle::Camera>();
    glm::vec3 world{1, 2, 10};
    glm::vec3 screen = cam->worldToScreenPoint(world);
    // The camera's screen y grows upwards while the UI's grows downwards, so y becomes the screen
    // height minus y. x and depth pass through unchanged, and a null camera gives the zero vector.
    glm::vec3 ui = ToolsUI::worldToUIScreenPoint(cam, world);
    EXPECT_FLOAT_EQ(ui.x, screen.x);
    EXPECT_FLOAT_EQ(ui.y, static_cast<float>(kestle::Screen::height()) - screen.y);
    EXPECT_FLOAT_EQ(ui.z, screen.z);
    EXPECT_LT(ui.y, kestle::Screen::height() * 0.5f); // above the middle: nearer the top
}

TEST_F(ViewResourceTest, FindChildIsDepthFirstAndTransformsFollowTheNode) {
    auto* root = kestle::GameObject::create("root");
    auto* b = kestle::GameObject::create("b", root);
    auto* deep = kestle::GameObject::create("x", b);
    kestle::GameObject::create("x", root);
    // The name x occurs twice: under b and directly under root. Depth first reaches the one under
    // b, because b is the earlier child; a search level by level would return the other.
    EXPECT_EQ(ObjExtentions::FindChild(root, "x"), deep);
    EXPECT_EQ(ObjExtentions::FindChild(root, "root"), nullptr); // descendants only
    EXPECT_EQ(ObjExtentions::FindChild(nullptr, "x"), nullptr);

    kestle::Handle<kestle::Object> bh(b);
    ObjExtentions::DestorySelf(b);
    EXPECT_FALSE(bh); // marked at once, unlinked at the end of the frame
    EXPECT_EQ(root->childCount(), 2);
    step();
    EXPECT_EQ(root->childCount(), 1);

    auto n = std::make_shared<wexa::Component>();
    wexa::Root::inst().addChild(n);
    ASSERT_NE(ObjExtentions::GetTransform(n.get()), nullptr);
    EXPECT_EQ(ObjExtentions::GetTransform(n.get()), &n->displayObject()->transform());
    n->dispose();
    EXPECT_EQ(ObjExtentions::GetTransform(n.get()), nullptr);
}

TEST_F(ViewResourceTest, ScaleButtonGrowsWhilePressedAndShrinksOnce) {
    auto n = std::make_shared<wexa::Component>();
    n->setSize(100, 40);
    wexa::Root::inst().addChild(n);
    auto* sb = kestle::GameObject::create("sb")->addComponent<ScaleButton>();
    EXPECT_FALSE(sb->visible()); // no node yet
    EXPECT_EQ(sb->setGuiNode(n.get()), sb);

    n->emit(wexa::EventType::TouchBegin);
    EXPECT_TRUE(sb->bTouchBegin);
    // Six frames, about 0.1 s, are enough for the whole tween in either direction, so the scale
    // can be compared with its final value, 1.1 pressed and 1.0 released.
    runFrames(6);
    EXPECT_NEAR(n->scaleX(), 1.1f, 1e-4);
    // Rolling out ends the press just as a release does. The later TouchEnd finds no press to end
    // and must not start a second shrink.
    n->emit(wexa::EventType::RollOut);
    EXPECT_FALSE(sb->bTouchBegin);
    runFrames(6);
    EXPECT_NEAR(n->scaleX(), 1.0f, 1e-4);
    n->emit(wexa::EventType::TouchEnd); // the press already ended: nothing more
    EXPECT_FALSE(wexa::Tween::isTweening(*n));

    sb->setAlpha(0.5f);
    EXPECT_FLOAT_EQ(n->alpha(), 0.5f);
    // With tweening switched off, a press leaves the scale alone.
    sb->bTween = false;
    n->emit(wexa::EventType::TouchBegin);
    EXPECT_FALSE(wexa::Tween::isTweening(*n));
}
