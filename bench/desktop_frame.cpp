// Frame time in the desktop window: the base stage with the first common stage view as
// the game loads them, 1,000 more props on its ground (a picture on each), a dozen
// playing particle effects and floating texts, and the hole driving round by the
// joystick. One iteration is one whole windowed frame: events, an engine step of 1/60 s,
// the drawing and the swap. Needs a display: run it under `xvfb-run -a` (Mesa's software
// GL then draws); without one it says so and skips.
//
// The start page: the app's whole start road (first scene, splash, main scene) run in
// the window until the main game panel is open with its base stage, then its frames as
// the player first sees them: the stage behind the panel's UI, texts drawn with the font.
#include "gameplay/eat/EatableActiveSet.h"
#include "gameplay/eat/EatableObjectScript.h"
#include "gameplay/joystick/JoyStick.h"
#include "gameplay/stage/PhysicsLayers.h"
#include "gameplay/stage/stageBase.h"

#include "progress/mgrGame.h"

#include "startup/StartupReset.h"
#include "ui/hud/PanelGame.h"

#include "framework/config/CfgLoader.h"
#include "framework/config/db.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/view/Director.h"
#include "platform/desktop/Font.h"
#include "platform/desktop/Renderer.h"
#include "platform/desktop/Window.h"
#include "platform/kestle/Application.h"
#include "platform/kestle/Engine.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/MeshRenderer.h"
#include "platform/kestle/ParticleSystem.h"
#include "platform/kestle/TextMesh.h"
#include "platform/kestle/Template.h"
#include "platform/kestle/physics/BoxCollider.h"
#include "platform/kestle/Scene.h"
#include "platform/kestle/physics/RigidBody.h"
#include "platform/wexa/Text.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#ifndef HOLE_SOURCE_DIR
#define HOLE_SOURCE_DIR "."
#endif
#ifndef HOLE_STREAMING_ASSETS_DIR
#define HOLE_STREAMING_ASSETS_DIR HOLE_SOURCE_DIR "/assets/StreamingAssets"
#endif

namespace {

constexpr float kFrame = 1.0f / 60.0f;

kestle::GameObject* load(const std::string& address, std::string& error) {
    auto t = kestle::Template::load(address, &error);
    return t ? t->instantiate() : nullptr;
}

void addProp(kestle::GameObject* parent, int n, glm::vec3 pos) {
    auto* p = kestle::GameObject::create("benchProp" + std::to_string(n), parent);
    p->setLayer(gameplay::kLayerBody);
    p->transform().setPosition(pos);
    p->transform().setLocalScale(glm::vec3(0.6f));
    p->addComponent<kestle::MeshFilter>()->sharedMesh = kestle::Mesh::primitive(kestle::PrimitiveType::Box);
    // One shared material with a picture, as a textured prop set has.
    static std::shared_ptr<kestle::Material> textured = [] {
        auto m = std::make_shared<kestle::Material>();
        m->name = "benchPropMat";
        m->mainTexture = "Assets/Game/wexa/base/base_icon_coin.png";
        return m;
    }();
    p->addComponent<kestle::MeshRenderer>()->setSharedMaterial(textured);
    p->addComponent<kestle::BoxCollider>();
    auto* b = p->addComponent<kestle::RigidBody>();
    b->setIsKinematic(true);
    b->setUseGravity(false);
    p->addComponent<EatableObjectScript>();
}

// Opens the window the frames are drawn in, after the engine exists (the window sets the
// screen and UI sizes). False, with the benchmark skipped and why, without a display.
bool openWindow(benchmark::State& state, desktop::Window& window, desktop::Renderer& renderer) {
    // A display named in the environment, as the app asks before it opens a window (SDL
    // would otherwise fall back to an off-screen driver, which is not the window).
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display (DISPLAY and WAYLAND_DISPLAY unset), skipped; run under xvfb-run -a");
        return false;
    }
    if (!window.open({}) || !renderer.init()) {
        const std::string why = "no display, skipped: " + (window.error().empty() ? renderer.error() : window.error());
        state.SkipWithError(why.c_str());
        return false;
    }
    return true;
}

void BM_DesktopFrameCommonStage1(benchmark::State& state) {
    kestle::Log::setConsole(false);
    kestle::Application::setAssetsPath(HOLE_SOURCE_DIR "/assets");
    desktop::Font font;
    kestle::Engine engine;
    desktop::Window window;
    desktop::Renderer renderer;
    if (!openWindow(state, window, renderer)) return;
    if (font.open()) renderer.setFont(&font);
    QKEventDispatcher::reset();
    EatableActiveSet::reset();
    JoyStick::reset();
    db::_allDbs = CfgLoader::decode(R"({"hole_speed_db": {"0": {"id": "0", "speed": 10}},
        "hole_scale_db": {"0": {"id": "0", "scale": 1, "cameraY": 10, "cameraZ": -8, "physicsGravity": -50}}})").tables;
    mgrGame::resetStatics();
    mgrGame::usingModeId = 0;
    gameplay::setupPhysicsLayers();

    std::string error;
    auto* stageObj = load("Assets/Game/res/stage/stage01", error);
    auto* viewObj = stageObj ? load("Assets/Game/res/stage/common_stage1", error) : nullptr;
    auto* stage = stageObj ? stageObj->getComponent<stageBase>() : nullptr;
    if (!viewObj || !stage) {
        state.SkipWithError(("the stage did not load: " + error).c_str());
        return;
    }
    stage->currStageViewObject = kestle::Handle<kestle::GameObject>(viewObj);
    // 1,000 props on a grid, a clear ring where the hole drives.
    for (int i = 0, n = 0; n < 1000; ++i) {
        glm::vec3 pos{-60.0f + 3.0f * float(i % 40), 0.3f, -60.0f + 3.0f * float(i / 40)};
        if (glm::length(glm::vec2(pos.x, pos.z)) < 8) continue;
        addProp(viewObj, n++, pos);
    }
    // Effects and floating texts around the hole's path.
    for (int i = 0; i < 12; ++i) {
        auto* fx = kestle::GameObject::create("benchEffect" + std::to_string(i), viewObj);
        fx->transform().setPosition({6.0f * std::cos(i * 0.52f), 0.5f, 6.0f * std::sin(i * 0.52f)});
        auto* ps = fx->addComponent<kestle::ParticleSystem>();
        ps->startSize = 1.0f;
        ps->play();
        auto* label = kestle::GameObject::create("benchText" + std::to_string(i), viewObj);
        label->transform().setPosition({5.0f * std::cos(i * 0.52f), 2.0f, 5.0f * std::sin(i * 0.52f)});
        auto* t = label->addComponent<kestle::TextMesh>();
        t->text = "+" + std::to_string(100 * (i + 1));
        t->anchor = kestle::TextAnchor::MiddleCenter;
    }
    JoyStick::startDir({0, 0});
    float angle = 0;
    auto frame = [&] {
        angle += 0.05f;
        JoyStick::moveDir({std::cos(angle) * 40, std::sin(angle) * 40});
        window.pumpEvents();
        engine.step(kFrame);
        QKEventDispatcher::Update();
        renderer.draw(window.drawableWidth(), window.drawableHeight());
        window.present();
    };
    for (int i = 0; i < 30; ++i) frame(); // warm up: first uploads of meshes and shaders
    for (auto _ : state) frame();
    state.counters["meshes"] = renderer.meshesDrawn();
    state.counters["uiQuads"] = renderer.uiQuadsDrawn();
    state.counters["worldTriangles"] = renderer.worldTrianglesDrawn();
    state.SetLabel("common_stage1 on stage01 + 1000 props, " + std::to_string(window.drawableWidth()) + "x" +
                   std::to_string(window.drawableHeight()));
}
BENCHMARK(BM_DesktopFrameCommonStage1)->Unit(benchmark::kMillisecond);

void BM_DesktopFrameStartPage(benchmark::State& state) {
    kestle::Log::setConsole(false);
    namespace fs = std::filesystem;
    const fs::path data = fs::temp_directory_path() / ("hole-bench-start-page-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    resetStartupState(); // the other case's bus listeners and statics
    kestle::Application::setPersistentDataPath(data.string());
    kestle::Application::setAssetsPath(HOLE_SOURCE_DIR "/assets");
    kestle::Application::reset();
    kestle::Application::setStreamingAssetsPath(HOLE_STREAMING_ASSETS_DIR);
    {
        desktop::Font font; // outlives the engine, as in the app
        kestle::Engine engine;
        desktop::Window window;
        desktop::Renderer renderer;
        if (!openWindow(state, window, renderer)) {
            fs::remove_all(data);
            return;
        }
        if (font.open()) {
            wexa::Text::setLineMeasure(font.lineMeasure());
            renderer.setFont(&font);
        }
        auto frame = [&] {
            window.pumpEvents();
            engine.step(kFrame);
            renderer.draw(window.drawableWidth(), window.drawableHeight());
            window.present();
        };
        std::shared_ptr<PanelGame> game;
        if (kestle::SceneManager::loadScene("Assets/Game/scenes/First.kestle"))
            for (int i = 0; i < 1200 && !(game && game->isLoaded() && game->stageObject); ++i) {
                frame();
                if (!game) game = Director::findPanel<PanelGame>();
            }
        if (!(game && game->isLoaded() && game->stageObject)) {
            state.SkipWithError("the start road did not open the main game panel with its stage");
        } else {
            for (int i = 0; i < 60; ++i) frame(); // the wait panel fades out
            for (auto _ : state) frame();
            state.counters["meshes"] = renderer.meshesDrawn();
            state.counters["uiQuads"] = renderer.uiQuadsDrawn();
            state.SetLabel("start page, " + std::to_string(window.drawableWidth()) + "x" +
                           std::to_string(window.drawableHeight()));
        }
        game.reset();
        resetStartupState(); // the panels and objects go while their engine still exists
        wexa::Text::setLineMeasure({});
    }
    fs::remove_all(data);
}
BENCHMARK(BM_DesktopFrameStartPage)->Unit(benchmark::kMillisecond);

} // namespace
