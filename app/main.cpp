// The game: starts the engine, loads the first scene, runs headless on the fixed clock
// or in the desktop window, exits 0. Closing the window quits like the game's own quit:
// the loop ends and the engine's teardown writes the save.
#include "app/AppInput.h"
#include "app/AppOptions.h"
#include "platform/desktop/Font.h"
#include "platform/desktop/FrameLoop.h"
#include "platform/desktop/MixerAudio.h"
#include "platform/desktop/Renderer.h"
#include "platform/desktop/Window.h"
#include "platform/kestle/Application.h"
#include "platform/kestle/Audio.h"
#include "platform/kestle/Engine.h"
#include "platform/kestle/net/HttpClient.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Random.h"
#include "platform/kestle/Scene.h"
#include "platform/kestle/Time.h"
#include "platform/wexa/Text.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#ifndef HOLE_SOURCE_DIR
#define HOLE_SOURCE_DIR "."
#endif

int main(int argc, char** argv) {
    app::AppOptions opt;
    std::string error;
    if (!app::parseOptions(std::vector<std::string>(argv + 1, argv + argc), opt, error)) {
        std::fprintf(stderr, "holegame: %s\n%s", error.c_str(), app::usage());
        return 2;
    }
    if (opt.help) {
        std::printf("%s", app::usage());
        return 0;
    }

    std::error_code ec;
    std::filesystem::create_directories(opt.dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "holegame: cannot create data folder %s: %s\n", opt.dataDir.c_str(), ec.message().c_str());
        return 1;
    }
    std::string assets = opt.assetsDir.empty() ? std::string(HOLE_SOURCE_DIR) + "/assets" : opt.assetsDir;
    kestle::Application::setPersistentDataPath(std::filesystem::absolute(opt.dataDir).lexically_normal().string());
    kestle::Application::setAssetsPath(assets);
    kestle::Application::setDataPath(std::filesystem::current_path().string());
    kestle::Application::reset(); // streaming assets under the assets folder
#ifdef HOLE_STREAMING_ASSETS_DIR
    // Without --assets, the bundles are the ones this build packed into its own folder.
    if (opt.assetsDir.empty()) kestle::Application::setStreamingAssetsPath(HOLE_STREAMING_ASSETS_DIR);
#endif
    // Without its bundles the game would run a scene in which nothing loads.
    if (std::string why = app::streamingAssetsProblem(kestle::Application::streamingAssetsPath()); !why.empty()) {
        std::fprintf(stderr, "holegame: %s\n", why.c_str());
        return 1;
    }
    kestle::Random::seed(opt.seed);

    desktop::Font font; // outlives the engine: UI texts measure with it
    kestle::Engine engine;
    bool displayPresent = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    desktop::Window window;
    desktop::Renderer renderer;
    bool windowed = false;
    if (app::wantsWindow(opt, displayPresent)) {
        if (window.open({}) && renderer.init()) {
            windowed = true;
        } else {
            std::string why = window.error().empty() ? renderer.error() : window.error();
            window.close();
            // Asked for by name, a window that cannot open ends the run; by default the
            // run goes on headless.
            if (opt.display == app::DisplayMode::Window || !opt.screenshot.empty()) {
                kestle::Log::error("holegame: no window: " + why);
                return 1;
            }
            kestle::Log::warning("holegame: no window (" + why + "), running headless");
        }
    }
    // Sound only with the window; the headless run keeps recording what would play.
    auto audio = std::make_shared<desktop::MixerAudio>();
    if (windowed) {
        if (audio->open()) kestle::AudioBackend::set(audio);
        else kestle::Log::warning("holegame: " + audio->error() + "; no sound");
        if (font.open()) {
            wexa::Text::setLineMeasure(font.lineMeasure());
            renderer.setFont(&font);
        }
    }
    kestle::Log::info(std::string("holegame: ") + (windowed ? "window" : "headless") + ", data " + kestle::Application::persistentDataPath() + ", assets " + assets +
                      ", seed " + std::to_string(opt.seed));
    // On the fixed clock every network answer arrives in the frame after its request,
    // so a scripted run plays the same way whatever the network's latency.
    if (windowed ? opt.framesGiven : !opt.seconds) kestle::HttpClient::settings().settleEachPoll = true;
    // Played from the first frame; the player detaches before the engine goes.
    app::InputStart input = app::startInputScript(opt, engine);
    if (!input.ok) return 1;
    if (!kestle::SceneManager::loadScene(opt.scene)) {
        kestle::Log::error("holegame: the first scene " + opt.scene + " did not load");
        return 1;
    }
    if (windowed) {
        desktop::LoopOptions lo;
        if (opt.framesGiven) lo.frames = opt.frames;
        lo.maxSeconds = opt.seconds.value_or(0);
        lo.screenshot = opt.screenshot;
        if (desktop::runWindowed(engine, window, renderer, lo) < 0) return 1;
    } else if (opt.seconds)
        engine.runRealtime(*opt.seconds);
    else
        engine.runFrames(opt.frames, 1.0f / 60.0f);
    kestle::Log::info("holegame: ran " + std::to_string(kestle::Time::frameCount()) + " frames");
    return 0;
}
