#include "qksdk/Reflecter/AndroidBridge.h"

#include "qksdk/Reflecter/QKAndroidBridge.h"

#include "platform/kestle/Application.h"

namespace QKSDK::Reflecter {

using Tools::QKTools;

AndroidBridge::AndroidBridge() : record_path_(kestle::Application::persistentDataPath() + "/.rd/") {}

std::optional<std::string> AndroidBridge::getCacheGameFile(const std::string& file) const {
    return QKTools::SafeJoin(record_path_, file, TAG);
}

void AndroidBridge::initSDK(BoolCallback callback, TextCallback resCallback) {
    QKAndroidBridge::Init(std::move(resCallback));
    // No handshake with the Java side; but without its class nothing can be sent, so
    // the game is not told to start.
    if (callback) callback(QKAndroidBridge::hasJavaClass());
}

void AndroidBridge::request(const std::string& cmd, TextCallback) { QKAndroidBridge::sendToSdk(cmd); }

void AndroidBridge::readFile(const std::string& file, ReadTextCallback callback) {
    auto text = readFileSync(file);
    if (callback) callback(text);
}

std::optional<std::string> AndroidBridge::readFileSync(const std::string& file) {
    auto path = getCacheGameFile(file);
    if (!path) return std::string();
    return QKTools::ReadAllText(*path).value_or("");
}

void AndroidBridge::writeFile(const std::string& file, const std::string& text) {
    // The game's files (its save record among them) are synced before they replace the old.
    if (auto path = getCacheGameFile(file)) QKTools::WriteAllText(*path, text, true);
}

void AndroidBridge::deleteFile(const std::string& file) {
    if (auto path = getCacheGameFile(file)) QKTools::DeleteFile(*path);
}

void AndroidBridge::readFile(const std::string&, ReadBytesCallback) {
    throw NotSupportedError("AndroidBridge: readFile with bytes is not supported");
}
std::optional<Bytes> AndroidBridge::readFileByteSync(const std::string&) {
    throw NotSupportedError("AndroidBridge: readFileByteSync is not supported");
}
void AndroidBridge::writeFile(const std::string&, const Bytes&) {
    throw NotSupportedError("AndroidBridge: writeFile with bytes is not supported");
}

} // namespace QKSDK::Reflecter
