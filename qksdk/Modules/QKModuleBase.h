// QKModuleBase / QKSdkModule: the base of every in-process SDK module.
//
// A module is created through QKModuleRegistry::create, which builds the object and then
// runs its start-up (the steps a constructor would run, done after construction so the
// virtual calls reach the module's own class). A module is "configured" once
// configSuccess turns true: OnInitModule runs, then every action queued with
// OnInitWithAction, oldest first.
#pragma once
#include "qksdk/Base/Share/QKNormalShareHostProtocol.h"
#include "qksdk/Tools/QKError.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace QKSDK::Base {

class QKModuleBase : public std::enable_shared_from_this<QKModuleBase> {
public:
    static inline const std::string TAG = "QKModuleBase";
    using Action = std::function<void()>;

    virtual ~QKModuleBase() = default;

    bool configSuccess() const { return configSuccess_; }
    // No effect once true; setting true runs OnInitModule, then the queued actions.
    void configSuccess(bool value);
    void OnInitWithAction(Action action);

    // The registered class name ("QKModuleDefault").
    const std::string& className() const { return className_; }

    // Start-up: info log with the class name, then InitModule(). Called once by the registry.
    void startModule(const std::string& className);

protected:
    virtual void InitModule() = 0;
    virtual void OnInitModule() = 0;

private:
    bool configSuccess_ = false;
    std::deque<Action> initActionList_;
    std::string className_;
};

// The base of every channel module; it also hosts the channel's share feature.
class QKSdkModule : public QKModuleBase, public Share::QKNormalShareHostProtocol {
public:
    static inline const std::string TAG = "QKSdkModule";
    using TextCallback = Share::QKNormalShareHostProtocol::TextCallback;

    bool BNewUser() override;
    void getOpenId(TextCallback success, TextCallback fail) override;
    void ResponseQueryShareResult(int code, const std::string& msg, int result, const std::string& userData) override;
    // Registered class name of the channel's ad module; empty when it has none.
    virtual std::string getAdvMainType() { return {}; }

protected:
    void InitModule() override;
    // Configured at once by default; a channel that starts asynchronously overrides it.
    virtual void InitSDKModule() { configSuccess(true); }
};

} // namespace QKSDK::Base
