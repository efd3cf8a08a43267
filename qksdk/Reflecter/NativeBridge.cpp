#include "qksdk/Reflecter/NativeBridge.h"

#include "qksdk/Reflecter/QKSdkHosts.h"
#include "qksdk/Tools/QKLog.h"
#include "qksdk/Tools/QKStorageManager.h"

#include "platform/kestle/Log.h"

namespace QKSDK::Reflecter {

void NativeBridge::initSDK(BoolCallback callback, TextCallback resCallback) {
    auto core = QKSdkHosts::core();
    if (!core) {
        // Nothing can answer the game: say so instead of letting it start blind.
        kestle::Log::error(TAG + ": no in-process SDK is registered; the SDK cannot start");
        if (callback) callback(false);
        return;
    }
    core->Init(std::move(callback), std::move(resCallback));
}

void NativeBridge::request(const std::string& cmd, TextCallback) {
    auto core = QKSdkHosts::core();
    if (!core) {
        kestle::Log::error(TAG + ": no in-process SDK is registered; command dropped: " + cmd);
        return;
    }
    core->JsonAPI(cmd);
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
