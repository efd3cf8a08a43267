// Test environment for the SDK core: a fresh engine, a temporary persistent data folder
// and a temporary assets folder (tests write their own "cConfig" there), the SDK log
// switched on so tests can assert on its lines, and every SDK core singleton, hook and
// setting rebuilt for each test.
#pragma once
#include "platform/kestle/Application.h"
#include "platform/kestle/Engine.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/net/HttpClient.h"
#include "qksdk/Base/QKChannelInfo.h"
#include "qksdk/Base/QKConfig.h"
#include "qksdk/Base/QKCop.h"
#include "qksdk/Base/QKSdkHooks.h"
#include "qksdk/Base/QKSdkManager.h"
#include "qksdk/Base/QKServiceHosts.h"
#include "qksdk/Event/QKSDKEventDispatcher.h"
#include "qksdk/Reflecter/QKSdkHosts.h"
#include "qksdk/Tools/QKHttp.h"
#include "qksdk/Tools/QKLog.h"
#include "qksdk/Tools/QKStorageManager.h"
#include "qksdk/Tools/QKTools.h"
#include "qksdk/Tools/QKUserDevice.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace sdktest {

namespace fs = std::filesystem;

// Owns one folder on disk for as long as the object lives: the constructor makes it empty and the
// destructor deletes it with everything in it.
struct TempDir {
    fs::path path;
    explicit TempDir(const char* what = "data") {
        // The counter is shared by the whole process, so folders with the same label still differ;
        // with process id 4242 the first two could be qksdk-data-4242-0 and qksdk-assets-4242-1.
        static std::atomic<int> n{0};
        path = fs::temp_directory_path() /
               ("qksdk-" + std::string(what) + "-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        // Process ids get reused, so a run that died early may have left a folder of this name.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() {
        // The error_code overload reports a failed delete instead of throwing, since an exception
        // leaving a destructor would end the test run.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

class SdkTest : public ::testing::Test {
protected:
    TempDir data{"data"};
    TempDir assets{"assets"};
    // The three saved values are read while the fixture is constructed, before SetUp redirects
    // anything, so TearDown can put them back.
    std::string savedData = kestle::Application::persistentDataPath();
    std::string savedAssets = kestle::Application::assetsPath();
    kestle::HttpSettings savedHttp = kestle::HttpClient::settings();
    std::unique_ptr<kestle::Engine> engine;

    // A derived fixture calls this before its own setup. The paths are switched first, so the
    // resets and the new engine already run against the temporary folders.
    void SetUp() override {
        kestle::Application::setPersistentDataPath(data.path.string());
        kestle::Application::setAssetsPath(assets.path.string());
        kestle::Application::reset();
        QKSDK::Tools::QKLog::reset();
        QKSDK::Tools::QKLog::setDebug(true);
        kestle::Log::setConsole(false);
        resetAll();
        engine = std::make_unique<kestle::Engine>();
    }
    void TearDown() override {
        // Runs while the engine still exists; the engine is destroyed only after the SDK state has
        // been reset.
        resetAll();
        engine.reset();
        QKSDK::Tools::QKLog::reset();
        kestle::Log::setEnabled(true);
        kestle::Log::setConsole(true);
        kestle::HttpClient::settings() = savedHttp;
        kestle::Application::setPersistentDataPath(savedData);
        kestle::Application::setAssetsPath(savedAssets);
        kestle::Application::reset();
    }
    static void resetAll() {
        using namespace QKSDK;
        Tools::QKHttp::resetForTests();
        QKSDK::Event::QKSDKEventDispatcher::getInstance().reset();
        Base::QKChannelInfo::resetForTests();
        Tools::QKUserDevice::ResetInstanceForTests();
        Base::QKCop::ResetInstanceForTests();
        Base::QKConfig::ResetInstanceForTests();
        Tools::QKStorageManager::ResetInstanceForTests();
        Base::QKSdkHooks::reset();
        Base::QKSdkManager::resetForTests();
        Reflecter::QKSdkHosts::reset();
        Base::QKServiceHosts::reset();
        // A plain static setting that a test may change, so it is put back by hand.
        Base::QKCop::retryDelaySeconds = 30.0f;
    }

    std::string P() const { return data.path.string(); }

    // The built-in text resources of this test ("cConfig", "qk_build_info").
    void writeResource(const std::string& name, const std::string& text) {
        // Writes into the temporary folder even after useAuthoredAssets() has pointed the
        // application elsewhere.
        QKSDK::Tools::QKTools::WriteAllText((assets.path / "Resources" / name).string(), text);
    }
    void writeLocalConfig(const nlohmann::ordered_json& j) { writeResource("cConfig.json", j.dump()); }
    // The authored content under assets/.
    void useAuthoredAssets() {
        // The environment variable wins over the source directory fixed at build time; TearDown
        // restores the earlier path.
        const char* env = std::getenv("HOLE_ASSETS");
        kestle::Application::setAssetsPath(env ? env : std::string(HOLE_SOURCE_DIR) + "/assets");
    }

    // Frames on the fixed 1/60 s clock.
    void frames(int n) { engine->runFrames(n, 1.0f / 60.0f); }
    // Frames until `done()`, giving the network real time between them (bounded).
    bool pumpUntil(const std::function<bool()>& done, double maxSeconds = 5.0) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
        while (!done()) {
            // Checked only after done() has failed, so a condition that already holds succeeds
            // even with a zero limit.
            if (std::chrono::steady_clock::now() > end) return false;
            // Engine time outruns real time here: 60 passes advance it one second but may sleep
            // for little over 60 ms.
            engine->step(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};

} // namespace sdktest
