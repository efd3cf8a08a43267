// QKSdkHandler: the web build's road to a JavaScript host. Commands and file writes go
// to the host's functions; the host answers initialisation and file reads later,
// naming the pending call by the callback id it was given.
//
//   QKSdkHandler::Init();   // the handler becomes QKBridge::Instance (configuration text)
//   QKSdkHandler::Instance()->Init([](bool ok) {...}, [](const std::string& reply) {...});
//   // host: QKSdkHandler::Instance()->InitCallback(R"({"callbackId":"0.25","type":"init","res":"{\"bSuccess\":true}"})")
//
// Builds without a web host use QKWebHost's defaults: the functions do nothing and
// QK_Config gives "". Tests plug a recording host in with setHost.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace QKSDK::Wasm {

struct QKJSCallback {
    std::string callbackId;
    std::string type; // "init" or "response"
    std::string res;  // a JSON text
};
struct InitOption {
    std::function<void(bool)> init;
    std::function<void(const std::string&)> response;
};
struct InitActionResult {
    bool bSuccess = false;
};
struct ResponseActionResult {
    std::string response;
};
struct ReadFileOption {
    std::string file;
    std::function<void(const std::string&)> action;
};
struct ReadFileResult {
    std::string result;
};

class QKIBridge {
public:
    virtual ~QKIBridge() = default;
    virtual std::string GetOutConfig() = 0;
};

// The configuration source the SDK configuration reads; empty until QKSdkHandler::Init.
class QKBridge {
public:
    static std::shared_ptr<QKIBridge> Instance() { return instance().lock(); }
    static void Instance(const std::shared_ptr<QKIBridge>& bridge) { instance() = bridge; }

private:
    static std::weak_ptr<QKIBridge>& instance() {
        static std::weak_ptr<QKIBridge> i;
        return i;
    }
};

// The host functions.
class QKWebHost {
public:
    virtual ~QKWebHost() = default;
    virtual void QK_Init(const std::string& /*callbackId*/) {}
    virtual void QK_Request(const std::string& /*cmd*/) {}
    virtual void QK_ReadFile(const std::string& /*param*/, const std::string& /*callbackId*/) {}
    virtual void QK_WriteFile(const std::string& /*file*/, const std::string& /*data*/) {}
    virtual void QK_DeleteFile(const std::string& /*file*/) {}
    virtual std::string QK_Config() { return ""; }
};

class QKSdkHandler : public QKIBridge {
public:
    static inline const std::string TAG = "QKSdkHandler";

    static void Init();
    static std::shared_ptr<QKSdkHandler> Instance();
    static void setHost(std::shared_ptr<QKWebHost> host);

    void Init(std::function<void(bool)> initAction, std::function<void(const std::string&)> responseAction);
    void Request(const std::string& cmd);
    void ReadFile(const std::string& file, std::function<void(const std::string&)> action);
    void WriteFile(const std::string& file, const std::string& data);
    void DeleteFile(const std::string& file);
    std::string GetOutConfig() override;

    void InitCallback(const std::string& msg);
    void ReadFileCallback(const std::string& msg);

    size_t pendingInits() const { return InitOptionList ? InitOptionList->size() : 0; }
    size_t pendingReads() const { return ReadFileOptionList ? ReadFileOptionList->size() : 0; }

    // Test support: a fresh static instance and the default host.
    static void resetForTest();

private:
    template <class T>
    static std::string GetCallbackId(const std::map<std::string, T>& table);
    static QKWebHost& host();

    // Created on first use; null means nothing was ever registered.
    std::unique_ptr<std::map<std::string, InitOption>> InitOptionList;
    std::unique_ptr<std::map<std::string, ReadFileOption>> ReadFileOptionList;
};

} // namespace QKSDK::Wasm
