// The headless game: starts the engine, loads the first scene, runs, exits 0.
#include "app/AppOptions.h"
#include "platform/kestle/Application.h"
#include "platform/kestle/Engine.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Random.h"
#include "platform/kestle/Scene.h"
#include "platform/kestle/Time.h"

#include <cstdio>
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
    kestle::Random::seed(opt.seed);

    kestle::Engine engine;
    kestle::Log::info("holegame: headless, data " + kestle::Application::persistentDataPath() + ", assets " + assets +
                      ", seed " + std::to_string(opt.seed));
    if (!kestle::SceneManager::loadScene(opt.scene)) {
        kestle::Log::error("holegame: the first scene " + opt.scene + " did not load");
        return 1;
    }
    if (opt.seconds)
        engine.runRealtime(*opt.seconds);
    else
        engine.runFrames(opt.frames, 1.0f / 60.0f);
    kestle::Log::info("holegame: ran " + std::to_string(kestle::Time::frameCount()) + " frames");
    return 0;
}
