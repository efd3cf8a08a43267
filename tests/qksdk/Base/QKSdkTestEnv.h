// Test environment for the SDK core: a fresh engine, a temporary persistent data folder,
// the SDK log switched on (so tests can assert on its lines), and the SDK singletons
// of storage, configuration and device identity rebuilt for each test.
#pragma once
#include "platform/kestle/Application.h"
#include "platform/kestle/Engine.h"
#include "platform/kestle/Log.h"
#include "qksdk/Tools/QKLog.h"
#include "qksdk/Tools/QKStorageManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace sdktest {

namespace fs = std::filesystem;

struct TempDir {
    fs::path path;
    TempDir() {
        static std::atomic<int> n{0};
        path = fs::temp_directory_path() /
               ("qksdk-test-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Extra per-test resets registered by other headers (configuration, device, HTTP).
inline std::vector<std::function<void()>>& resetHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

class SdkTest : public ::testing::Test {
protected:
    TempDir data;
    std::string savedData = kestle::Application::persistentDataPath();
    std::unique_ptr<kestle::Engine> engine;

    void SetUp() override {
        kestle::Application::setPersistentDataPath(data.path.string());
        kestle::Application::reset();
        QKSDK::Tools::QKLog::reset();
        QKSDK::Tools::QKLog::setDebug(true);
        resetSingletons();
        engine = std::make_unique<kestle::Engine>();
    }
    void TearDown() override {
        resetSingletons();
        engine.reset();
        QKSDK::Tools::QKLog::reset();
        kestle::Log::setEnabled(true);
        kestle::Application::setPersistentDataPath(savedData);
        kestle::Application::reset();
    }
    static void resetSingletons() {
        for (auto& h : resetHooks()) h();
        QKSDK::Tools::QKStorageManager::ResetInstanceForTests();
    }
    std::string P() const { return data.path.string(); }
};

} // namespace sdktest
