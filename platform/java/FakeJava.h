// In-process double of a Java runtime that holds one class, the phone's channel SDK
// bridge (com.tamberlo.common.QKKestleBridge), as the game sees it:
//
//   setReceiver(objectName, methodName)  remembers where replies go
//   receiveFromKestle(json)              records the command; an optional answerer
//                                        turns it into replies
//
// Replies travel like a phone's: posted with kestle::Engine::postMessage to the
// receiver object and method, so they arrive in the next frame's inbox.
//
//   auto rt = std::make_shared<javabridge::FakeJavaRuntime>();
//   javabridge::Java::setRuntime(rt);
//   rt->channel()->setAnswerer([](const std::string& cmd) { return std::vector<std::string>{...}; });
#pragma once
#include "platform/java/JavaBridge.h"

#include <functional>
#include <mutex>

namespace javabridge {

class FakeChannelSdkClass : public JavaClass {
public:
    static inline const std::string CLASS_NAME = "com.tamberlo.common.QKKestleBridge";
    using Answerer = std::function<std::vector<std::string>(const std::string& cmd)>;
    struct Call {
        std::string method;
        std::vector<std::string> args;
    };

    const std::string& name() const override { return CLASS_NAME; }
    void callStatic(const std::string& method, const std::vector<std::string>& args) override;

    void setAnswerer(Answerer answerer);
    // Posts one reply text to the registered receiver; false when none is registered
    // or no engine is running.
    bool reply(const std::string& json);

    std::vector<Call> calls() const;
    std::vector<std::string> commands() const; // the receiveFromKestle texts, in order
    std::string receiverObject() const;
    std::string receiverMethod() const;

private:
    mutable std::mutex mu_;
    std::vector<Call> calls_;
    std::string receiverObject_;
    std::string receiverMethod_;
    Answerer answerer_;
};

class FakeJavaRuntime : public JavaRuntime {
public:
    // `hasChannelClass` false: the class is missing, as on a phone without the channel SDK.
    explicit FakeJavaRuntime(bool hasChannelClass = true);
    ClassHandle openClass(const std::string& name) override;
    void releaseClass(const ClassHandle& cls) override;

    std::shared_ptr<FakeChannelSdkClass> channel() const { return channel_; }
    int openCount() const;
    int releaseCount() const;

private:
    mutable std::mutex mu_;
    std::shared_ptr<FakeChannelSdkClass> channel_;
    bool hasChannelClass_;
    int opens_ = 0;
    int releases_ = 0;
};

} // namespace javabridge
