#include "fuzz/FuzzEnv.h"

#include "platform/kestle/Application.h"
#include "platform/kestle/Clock.h"
#include "platform/kestle/Engine.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Random.h"
#include "qksdk/Base/QKServiceHosts.h"
#include "qksdk/Reflecter/NativeBridge.h"
#include "qksdk/Reflecter/QKSdkMiddleware.h"
#include "qksdk/Statis/QKStatisManager.h"
#include "qksdk/Tools/QKLog.h"

#include <unistd.h>

#include <filesystem>
#include <memory>

namespace hole::fuzz {
namespace {
// Never destroyed: at exit the engine would outlive the static state it reaches in its
// destructor. A static keeps it reachable, so the leak checker does not count it.
kestle::Engine*& engineSlot() {
    static kestle::Engine* e = nullptr;
    return e;
}
} // namespace

void start() {
    if (engineSlot()) return;
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("hole-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(root / "data");
    fs::create_directories(root / "assets");
    // The authored content, with the SDK resources copied so nothing the run writes
    // lands in the source tree.
    fs::path source = fs::path(HOLE_SOURCE_DIR) / "assets";
    fs::copy(source, root / "assets", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    kestle::Application::setPersistentDataPath((root / "data").string());
    kestle::Application::setAssetsPath((root / "assets").string());
    kestle::Application::reset();
    kestle::Clock::setFixedUnixSeconds(1772445600); // 2026-03-02 10:00 UTC
    kestle::Random::seed(1);
    kestle::Log::setConsole(false);
    kestle::Log::setEnabled(false);
    QKSDK::Tools::QKLog::setDebug(false);
    // Port 9 on the loopback refuses at once: no run reaches a real service.
    QKSDK::Base::QKServiceHosts::copHost = "http://127.0.0.1:9";
    QKSDK::Base::QKServiceHosts::commonHost = "http://127.0.0.1:9";
    QKSDK::Base::QKServiceHosts::resourceHost = "http://127.0.0.1:9";
    QKSDK::Statis::QKStatisManager::statisticsHost = "http://127.0.0.1:9";
    engineSlot() = new kestle::Engine();
}

void frames(int n) { engineSlot()->runFrames(n, 1.0f / 60.0f); }

void startSdk() {
    static bool started = false;
    if (started) return;
    started = true;
    using QKSDK::Reflecter::QKSdkMiddleware;
    QKSdkMiddleware::resetForTest(std::make_shared<QKSDK::Reflecter::NativeBridge>());
    QKSdkMiddleware::respone([](const std::string&) {});
    QKSdkMiddleware::initSDK([](bool) {});
    frames(60);
    QKSdkMiddleware::request(QKSdkMiddleware::SET_VERSION_CMD);
    frames(10);
}

} // namespace hole::fuzz
