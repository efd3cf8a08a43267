/*
 * Builds a known world around each test and takes it down again. SetUp resets the platform's
 * global state first, then creates the log capture, the data folder and the engine, and runs the
 * registered hooks last. TearDown goes the other way: the engine ends while the log and the folder
 * still exist, so its shutdown can still write to both. The hooks run on both sides of a test, so
 * they must bear being called repeatedly.
 */
#include "tests/support/EngineTest.h"

#include "platform/kestle/AnimatorController.h"
#include "platform/kestle/Application.h"
#include "platform/kestle/Audio.h"
#include "platform/kestle/RenderSettings.h"
#include "platform/kestle/SystemInfo.h"
#include "platform/kestle/Clock.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Input.h"
#include "platform/kestle/Material.h"
#include "platform/kestle/Mesh.h"
#include "platform/kestle/Random.h"
#include "platform/kestle/Template.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace hole::test {
namespace {
// A local static is built on first use, so other source files can register hooks from their own
// static initialisers, whatever order those run in.
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> r;
    return r;
}
void resetAll() {
    for (auto& fn : resets()) fn();
}
std::filesystem::path makeTempDir() {
    auto base = std::filesystem::temp_directory_path();
    std::random_device rd;
    for (int i = 0; i < 100; ++i) {
        auto p = base / ("hole-test-" + std::to_string(rd()) + "-" + std::to_string(i));
        std::error_code ec;
        // A name already taken returns false without throwing, and the next round tries another;
        // after 100 failures the test gets an exception.
        if (std::filesystem::create_directory(p, ec)) return p;
    }
    throw std::runtime_error("cannot create a temporary folder");
}
void resetWorld() {
    kestle::Log::reset();
    kestle::Log::setConsole(false);
    kestle::Clock::setFixedUnixSeconds(EngineTest::kFixedUtc);
    kestle::Clock::setUtcOffset(EngineTest::kUtcOffsetSeconds);
    kestle::Random::seed(EngineTest::kSeed);
    kestle::Input::reset();
    kestle::LayerMask::reset();
    kestle::Screen::reset();
    kestle::Application::reset();
    kestle::Template::clearCache();
    kestle::Mesh::clearCache();
    kestle::Material::clearCache();
    kestle::AnimatorController::clearCache();
    kestle::RenderSettings::reset();
    kestle::AudioBackend::reset();
    kestle::SystemInfo::reset();
    kestle::SystemInfo::setDeviceUniqueIdentifier(EngineTest::kDeviceId);
    kestle::SystemInfo::setDeviceModel(EngineTest::kDeviceModel);
    kestle::SystemInfo::setOperatingSystem(EngineTest::kOperatingSystem);
}
} // namespace

void registerStateReset(std::function<void()> fn) { resets().push_back(std::move(fn)); }

std::filesystem::path EngineTest::assetsDir() {
    // A HOLE_ASSETS that is set but empty counts as unset.
    if (const char* a = std::getenv("HOLE_ASSETS"); a && *a) return a;
#ifdef HOLE_SOURCE_DIR
    return std::filesystem::path(HOLE_SOURCE_DIR) / "assets";
#else
    return "assets";
#endif
}

void EngineTest::SetUp() {
    resetWorld();
    log_ = std::make_unique<kestle::LogCapture>();
    dataDir_ = makeTempDir();
    kestle::Application::setPersistentDataPath(dataDir_.string());
    kestle::Application::setAssetsPath(assetsDir().string());
    kestle::Application::reset(); // streaming assets follow the assets folder
    engine_ = std::make_unique<kestle::Engine>();
    resetAll();
}

void EngineTest::restartEngine() {
    // The old engine is destroyed before the new one is built, so the two never overlap. The data
    // folder, log and static state stay, which lets a test inspect what the shutdown saved.
    engine_.reset();
    engine_ = std::make_unique<kestle::Engine>();
}

void EngineTest::TearDown() {
    engine_.reset();
    resetAll();
    // The log can be null if SetUp failed before creating it.
    if (HasFailure() && log_) {
        std::printf("---- log of the failed test ----\n");
        for (auto& l : log_->lines())
            std::printf("%s%s\n", l.level == kestle::LogLevel::Error ? "[E] " : l.level == kestle::LogLevel::Warning ? "[W] " : "[I] ",
                        l.text.c_str());
    }
    log_.reset();
    std::error_code ec;
    // The error code overload keeps a failed deletion from throwing out of TearDown.
    std::filesystem::remove_all(dataDir_, ec);
    resetWorld();
    // This has to follow resetWorld(), which pins the clock again.
    kestle::Clock::useSystem();
    kestle::Log::reset();
}

} // namespace hole::test
