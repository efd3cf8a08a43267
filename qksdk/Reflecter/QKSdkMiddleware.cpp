/*
 * Routes the game's commands and file calls to one bridge and hands replies to a single stored
 * handler. Routing and flags rest on one static State, built on first use together with the bridge
 * chosen at build time. A start through init() or InitSdk() records its result in onInitResult.
 * The capitalised command and file calls check that result first, while the lower-case ones go to
 * the bridge at any time. Install the handler before starting, because a reply that finds none is
 * dropped.
 */
#include "qksdk/Reflecter/QKSdkMiddleware.h"

#include "qksdk/Reflecter/AndroidBridge.h"
#include "qksdk/Reflecter/NativeBridge.h"
#include "qksdk/Reflecter/QKSdkHosts.h"

#include "platform/kestle/Application.h"
#include "platform/kestle/Log.h"
#include "qksdk/Tools/QKTools.h"

namespace QKSDK::Reflecter {
namespace {

// Runs while State is being constructed, so the Android bridge fixes its folder from
// persistentDataPath at the first use of the middleware, not at init.
std::shared_ptr<QKSDKBridge> makeConfiguredBridge() {
#if defined(HOLE_SDK_BRIDGE_ANDROID)
    return std::make_shared<AndroidBridge>();
#else
    return std::make_shared<NativeBridge>();
#endif
}

// initState records that InitSdk accepted its options, even if the start later fails; bInit and
// isAllowStartGame change together in onInitResult and follow the reported result.
struct State {
    std::shared_ptr<QKSDKBridge> sdkBridge = makeConfiguredBridge();
    TextCallback responeCallBack;
    bool initState = false;
    bool bInit = false;
    bool isAllowStartGame = false;
};
// A bridge constructor must not call back into the middleware: it runs inside the initialisation
// of s, and entering that again is undefined behaviour.
State& state() {
    static State s;
    return s;
}

const char* const kNotReady = "QKSdkMiddleware-Request:sdk初始化完毕后方可调用";
const char* const kNotReadyReadBytes = "QKSdkMiddleware-readFile(string,Action<byte[]>):sdk初始化完毕后方可调用";
const char* const kNotReadyReadByteSync = "QKSdkMiddleware-readFileByteSync(string):sdk初始化完毕后方可调用";
const char* const kNotReadyWriteBytes = "QKSdkMiddleware-writeFile(string,byte[]):sdk初始化完毕后方可调用";

// Writes killed midway (the app ended during a save) leave their temporary files in the
// storage folders; nothing else would ever remove them.
void clearStaleTemporaries() {
    const std::string root = kestle::Application::persistentDataPath();
    for (const std::string& folder : {Tools::QKTools::getCacheQKSDKPath(), Tools::QKTools::getCacheGamePath(),
                                      root + "/.rd/", root + "/prefs/"}) {
        const int removed = Tools::QKTools::ClearStaleTemporaries(folder);
        if (removed > 0)
            kestle::Log::info("QKSdkMiddleware: removed " + std::to_string(removed) +
                              " unfinished temporary files from " + folder);
    }
}

bool ready(const char* warning) {
    if (state().bInit) return true;
    QKSdkMiddleware::logWarning(QKSdkMiddleware::TAG, warning);
    return false;
}

} // namespace

QKSDKBridge& QKSdkMiddleware::sdkBridge() { return *state().sdkBridge; }
bool QKSdkMiddleware::initState() { return state().initState; }
bool QKSdkMiddleware::bInit() { return state().bInit; }
bool QKSdkMiddleware::isAllowStartGame() { return state().isAllowStartGame; }

void QKSdkMiddleware::onInitResult(bool result) {
    state().isAllowStartGame = result;
    state().bInit = result;
}

void QKSdkMiddleware::init() {
    initSDK([](bool result) { onInitResult(result); });
}

// The callback goes to the bridge as it is, so the flags change only if it reaches onInitResult,
// as the one from init() does; with another callback the capitalised calls stay refused.
void QKSdkMiddleware::initSDK(BoolCallback callback) {
    clearStaleTemporaries();
    sdkBridge().initSDK(std::move(callback), [](const std::string& json) { recieveFromSdk(json); });
}

// Replaces the current handler, unlike Respone, which keeps the first one.
void QKSdkMiddleware::respone(TextCallback callback) { state().responeCallBack = std::move(callback); }

void QKSdkMiddleware::setVersion(TextCallback) {
    request(SET_VERSION_CMD, [](const std::string& json) { recieveFromSdk(json); });
}

void QKSdkMiddleware::request(const std::string& cmd, TextCallback callback) {
    sdkBridge().request(cmd, std::move(callback));
}

void QKSdkMiddleware::readFile(const std::string& file, ReadTextCallback callback) {
    sdkBridge().readFile(file, std::move(callback));
}
void QKSdkMiddleware::readFile(const std::string& file, ReadBytesCallback callback) {
    sdkBridge().readFile(file, std::move(callback));
}
std::optional<std::string> QKSdkMiddleware::readFileSync(const std::string& file) {
    return sdkBridge().readFileSync(file);
}
std::optional<Bytes> QKSdkMiddleware::readFileByteSync(const std::string& file) {
    return sdkBridge().readFileByteSync(file);
}
void QKSdkMiddleware::writeFile(const std::string& file, const std::string& text) { sdkBridge().writeFile(file, text); }
void QKSdkMiddleware::writeFile(const std::string& file, const Bytes& bytes) { sdkBridge().writeFile(file, bytes); }
void QKSdkMiddleware::deleteFile(const std::string& file) { sdkBridge().deleteFile(file); }

void QKSdkMiddleware::recieveFromSdk(const std::string& json) {
    // Copy: the handler may install another one while it runs.
    auto handler = state().responeCallBack;
    if (handler) handler(json);
}

void QKSdkMiddleware::log(const std::string& tag, const std::string& msg) { kestle::Log::info(tag + ": " + msg); }
void QKSdkMiddleware::logWarning(const std::string& tag, const std::string& msg) {
    kestle::Log::warning(tag + ": " + msg);
}
void QKSdkMiddleware::logError(const std::string& tag, const std::string& msg) { kestle::Log::error(tag + ": " + msg); }

void QKSdkMiddleware::InitSdk(const InitOption* option) {
    if (state().initState) {
        logWarning(TAG, "QKSdkMiddleware-InitSdk:初始化只需要调用一次");
        return;
    }
    if (!option) {
        logError(TAG, "QKSdkMiddleware-InitSdk:初始化参数不能为空");
        return;
    }
    if (!option->initAction) {
        logError(TAG, "QKSdkMiddleware-InitSdk:初始化回调不能为空");
        return;
    }
    // The module list has to be set before the bridge starts. The state() call above has already
    // built the bridge, so in a native build its constructor has had the chance to register a
    // configuration.
    if (option->debug) {
        logWarning(TAG, "当前处于调试模式，正式出包环境下请关闭！");
        // The in-process SDK then loads the channel simulation module only.
        if (auto config = QKSdkHosts::config()) config->setConfigString("s_sdk_module_list", "QKModuleDemo");
        else logWarning(TAG, "no SDK configuration is registered; the debug module list was not set");
    }
    // Set before the bridge starts, so a second InitSdk made from inside initAction is already
    // refused.
    state().initState = true;
    clearStaleTemporaries();
    // The action is copied because the result may arrive after the caller's option object is gone.
    BoolCallback action = option->initAction;
    sdkBridge().initSDK(
        [action](bool result) {
            // The flags are set first, so on success initAction can call Request or the file
            // operations straight away.
            onInitResult(result);
            action(result);
        },
        [](const std::string& json) { recieveFromSdk(json); });
}

void QKSdkMiddleware::Respone(TextCallback callback) {
    if (!state().responeCallBack) state().responeCallBack = std::move(callback);
}

void QKSdkMiddleware::Request(const std::string& msg) {
    if (ready(kNotReady)) sdkBridge().request(msg, nullptr);
}
// When the call is refused the callback is never run, so a caller must not wait for it.
void QKSdkMiddleware::ReadFile(const std::string& file, ReadTextCallback callback) {
    if (ready(kNotReady)) sdkBridge().readFile(file, std::move(callback));
}
// Gives "" both before a successful start and when the bridge has no such file, so the result
// alone does not tell the two apart.
std::string QKSdkMiddleware::ReadFileSync(const std::string& file) {
    if (!ready(kNotReady)) return "";
    return sdkBridge().readFileSync(file).value_or("");
}
void QKSdkMiddleware::WriteFile(const std::string& file, const std::string& text) {
    if (ready(kNotReady)) sdkBridge().writeFile(file, text);
}
void QKSdkMiddleware::DeleteFile(const std::string& file) {
    if (ready(kNotReady)) sdkBridge().deleteFile(file);
}
void QKSdkMiddleware::ReadFile(const std::string& file, ReadBytesCallback callback) {
    if (ready(kNotReadyReadBytes)) sdkBridge().readFile(file, std::move(callback));
}
std::optional<Bytes> QKSdkMiddleware::ReadFileByteSync(const std::string& file) {
    if (!ready(kNotReadyReadByteSync)) return std::nullopt;
    return sdkBridge().readFileByteSync(file);
}
// AndroidBridge throws NotSupportedError for byte files, and that passes through to the caller
// once the start has succeeded.
void QKSdkMiddleware::WriteFile(const std::string& file, const Bytes& bytes) {
    if (ready(kNotReadyWriteBytes)) sdkBridge().writeFile(file, bytes);
}

void QKSdkMiddleware::resetForTest(std::shared_ptr<QKSDKBridge> bridge) {
    // State{} builds the configured bridge even when another is passed in, so a native build also
    // runs the NativeBridge constructor, which registers a configuration if none is set.
    state() = State{};
    if (bridge) state().sdkBridge = std::move(bridge);
}

} // namespace QKSDK::Reflecter
