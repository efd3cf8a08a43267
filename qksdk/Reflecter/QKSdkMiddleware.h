// QKSdkMiddleware: the game's one gateway to the SDK. Every command {"cmd", "data"}
// goes down one bridge, every reply comes back through the response callback, and the
// save record's files go through the file interface.
//
//   QKSdkMiddleware::respone([](const std::string& json) { ... });  // reply handler
//   QKSdkMiddleware::initQksdk();
//   // every frame until QKSdkMiddleware::isAllowStartGame() ...
//   QKSdkMiddleware::request(R"({"cmd":"/c/getBaseChannelInfo","data":{}})", nullptr);
//   QKSdkMiddleware::writeFile("record_zeph903", text);
//
// The bridge is a build setting (HOLE_SDK_BRIDGE: native or android), created with the
// static state on first use. The capitalised operations are the guarded set for hosts
// that initialise through InitSdk: they do nothing (but warn) before it has finished.
#pragma once
#include "qksdk/Reflecter/QKSDKBridge.h"

#include <memory>

namespace QKSDK::Reflecter {

class QKSdkMiddleware {
public:
    static inline const std::string TAG = "QKSdkMiddleware";
    static inline const std::string SET_VERSION_CMD = "{\"cmd\":\"/c/setVersion\",\"data\":{}}";

    struct InitOption {
        bool debug = false;
        BoolCallback initAction;
    };

    static QKSDKBridge& sdkBridge();
    static bool initState();
    static bool bInit();
    static bool isAllowStartGame();

    // ---- the set the game uses ----
    static void initQksdk() { init(); }
    static void init();
    static void initSDK(BoolCallback callback);
    static void respone(TextCallback callback);
    static void setVersion(TextCallback callback = nullptr);
    static void request(const std::string& cmd, TextCallback callback = nullptr);
    static void readFile(const std::string& file, ReadTextCallback callback);
    static void readFile(const std::string& file, ReadBytesCallback callback);
    static std::optional<std::string> readFileSync(const std::string& file);
    static std::optional<Bytes> readFileByteSync(const std::string& file);
    static void writeFile(const std::string& file, const std::string& text);
    static void writeFile(const std::string& file, const Bytes& bytes);
    static void writeFile(const std::string& file, const char* text) { writeFile(file, std::string(text)); }
    static void deleteFile(const std::string& file);
    static void recieveFromSdk(const std::string& json);
    static void log(const std::string& tag, const std::string& msg);
    static void logWarning(const std::string& tag, const std::string& msg);
    static void logError(const std::string& tag, const std::string& msg);

    // ---- the guarded set ----
    static void InitSdk(const InitOption* option);
    static void InitSdk(const InitOption& option) { InitSdk(&option); }
    static void Respone(TextCallback callback);
    static void Request(const std::string& msg);
    static void ReadFile(const std::string& file, ReadTextCallback callback);
    static std::string ReadFileSync(const std::string& file);
    static void WriteFile(const std::string& file, const std::string& text);
    static void DeleteFile(const std::string& file);
    static void ReadFile(const std::string& file, ReadBytesCallback callback);
    static std::optional<Bytes> ReadFileByteSync(const std::string& file);
    static void WriteFile(const std::string& file, const Bytes& bytes);

    // Test support: fresh flags, no reply handler, and the given bridge (null: the one
    // the build setting names).
    static void resetForTest(std::shared_ptr<QKSDKBridge> bridge = nullptr);

private:
    static void onInitResult(bool result);
};

} // namespace QKSDK::Reflecter
