// The shared test fixture: every test gets a fresh engine and a clean, known world.
//
//   #include "tests/support/EngineTest.h"
//   using hole::test::EngineTest;
//
//   TEST_F(EngineTest, CoinSpinsForTwoSeconds) {
//       auto* coin = kestle::GameObject::create("Coin");
//       coin->addComponent<Spinner>();
//       runFrames(120);                         // 2 s on the fixed 1/60 s clock
//       EXPECT_TRUE(log().contains("spun"));
//   }
//
// What SetUp gives each test:
//   - engine(): a new kestle::Engine (Time reset, frame 0, an empty active scene);
//   - the wall clock fixed at kFixedUtc (2026-03-02 10:00:00 UTC) with a local offset of
//     kUtcOffsetSeconds (+8 h), moved only by the test (kestle::Clock::advance...);
//   - kestle::Random seeded with kSeed;
//   - Application::persistentDataPath() = dataDir(), a fresh temporary folder removed at
//     teardown; Application::assetsPath() = $HOLE_ASSETS, else HOLE_SOURCE_DIR "/assets";
//   - log(): a kestle::LogCapture of every line (the console is off; on failure the
//     captured lines are printed);
//   - SystemInfo fixed at kDeviceId, kDeviceModel, kOperatingSystem;
//   - a fresh headless audio back end (kestle::HeadlessAudio::active() records sounds);
//   - Input, layer names, Screen, RenderSettings, Application state and the caches of
//     templates, meshes, materials and animator controllers reset.
// TearDown destroys the engine (onRemoved runs for what is left), then resets all of the
// above and runs every hook given to registerStateReset, so no state leaks between tests.
// Other layers with static state register their reset once:
//   static const bool kReg = (hole::test::registerStateReset([] { mgrFoo::reset(); }), true);
#pragma once
#include "platform/kestle/Engine.h"
#include "platform/kestle/Log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

namespace hole::test {

// Runs in every EngineTest's SetUp (after the engine exists) and TearDown.
void registerStateReset(std::function<void()> fn);

class EngineTest : public ::testing::Test {
public:
    static constexpr int64_t kFixedUtc = 1772445600; // 2026-03-02 10:00:00 UTC
    static constexpr int64_t kUtcOffsetSeconds = 8 * 3600;
    static constexpr uint64_t kSeed = 12345;
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr const char* kDeviceId = "0123456789abcdef0123456789abcdef";
    static constexpr const char* kDeviceModel = "HeadlessTestDevice";
    static constexpr const char* kOperatingSystem = "Linux test";

protected:
    void SetUp() override;
    void TearDown() override;

    kestle::Engine& engine() { return *engine_; }
    kestle::LogCapture& log() { return *log_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    // Frames on the fixed clock.
    void runFrames(int n, float dt = kFrame) { engine_->runFrames(n, dt); }
    void step(float dt = kFrame) { engine_->step(dt); }
    // Replaces the engine with a fresh one (a restart inside one test).
    void restartEngine();

    static std::filesystem::path assetsDir();

private:
    std::unique_ptr<kestle::Engine> engine_;
    std::unique_ptr<kestle::LogCapture> log_;
    std::filesystem::path dataDir_;
};

} // namespace hole::test
