/*
 * Forwards the bridge interface to the in-process SDK and keeps no state of its own. Start and
 * commands look up the registered core on each call and fall back to QKSdkManager when there is
 * none, while file calls go straight to QKStorageManager. A core therefore has to be registered
 * before initSDK, or the start goes to one manager and later commands to another.
 */
#include "qksdk/Reflecter/NativeBridge.h"

#include "qksdk/Base/QKConfig.h"
#include "qksdk/Base/QKSdkManager.h"
#include "qksdk/Reflecter/QKSdkHosts.h"
#include "qksdk/Tools/QKLog.h"
#include "qksdk/Tools/QKStorageManager.h"


namespace QKSDK::Reflecter {

NativeBridge::NativeBridge() {
    // A configuration registered earlier is kept, so a host can install its own before the bridge
    // is first built.
    if (!QKSdkHosts::config()) Base::QKConfig::registerHost();
}

void NativeBridge::initSDK(BoolCallback callback, TextCallback resCallback) {
    if (auto core = QKSdkHosts::core()) {
        core->Init(std::move(callback), std::move(resCallback));
        return;
    }
    Base::QKSdkManager::Init(std::move(callback), std::move(resCallback));
}

// The per-command callback is unused here; replies travel through the resCallback handed to
// initSDK.
void NativeBridge::request(const std::string& cmd, TextCallback) {
    if (auto core = QKSdkHosts::core()) {
        core->JsonAPI(cmd);
        return;
    }
    Base::QKSdkManager::JsonAPI(cmd);
}

void NativeBridge::readFile(const std::string& file, ReadTextCallback callback) {
    Tools::QKStorageManager::readFile(file, std::move(callback));
}
void NativeBridge::readFile(const std::string& file, ReadBytesCallback callback) {
    Tools::QKStorageManager::readFile(file, std::move(callback));
}
std::optional<std::string> NativeBridge::readFileSync(const std::string& file) {
    return Tools::QKStorageManager::readFileSync(file);
}
std::optional<Bytes> NativeBridge::readFileByteSync(const std::string& file) {
    return Tools::QKStorageManager::readFileByteSync(file);
}
void NativeBridge::writeFile(const std::string& file, const std::string& text) {
    Tools::QKStorageManager::writeFile(file, text);
}
void NativeBridge::writeFile(const std::string& file, const Bytes& bytes) {
    Tools::QKStorageManager::writeFile(file, bytes);
}
void NativeBridge::deleteFile(const std::string& file) { Tools::QKStorageManager::deleteFile(file); }

} // namespace QKSDK::Reflecter
