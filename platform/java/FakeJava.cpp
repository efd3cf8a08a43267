/*
 * Records the static calls made on the channel class and turns an answerer's texts into engine
 * messages. A command passed to callStatic goes to the answerer, and each text it returns goes
 * through reply to the receiver that an earlier setReceiver call named; before that call, replies
 * are dropped. The runtime hands out one shared channel object and counts opens and releases, so a
 * test can compare them.
 */
#include "platform/java/FakeJava.h"

#include "platform/kestle/Engine.h"

namespace javabridge {

void FakeChannelSdkClass::callStatic(const std::string& method, const std::vector<std::string>& args) {
    Answerer answerer;
    {
        std::lock_guard lk(mu_);
        calls_.push_back({method, args});
        // The call is recorded before its name and argument count are checked, so ignored calls
        // show up in calls() too.
        if (method == "setReceiver" && args.size() == 2) {
            receiverObject_ = args[0];
            receiverMethod_ = args[1];
            return;
        }
        if (method != "receiveFromKestle" || args.size() != 1) return;
        // Copied under the lock but run after it is released: reply locks mu_ again, and a
        // std::mutex cannot be locked twice by one thread.
        answerer = answerer_;
    }
    if (!answerer) return;
    for (const auto& r : answerer(args[0])) reply(r);
}

void FakeChannelSdkClass::setAnswerer(Answerer answerer) {
    std::lock_guard lk(mu_);
    answerer_ = std::move(answerer);
}

bool FakeChannelSdkClass::reply(const std::string& json) {
    std::string obj, method;
    {
        std::lock_guard lk(mu_);
        obj = receiverObject_;
        method = receiverMethod_;
    }
    auto* engine = kestle::Engine::current();
    if (obj.empty() || !engine) return false;
    engine->postMessage(obj, method, json);
    return true;
}

std::vector<FakeChannelSdkClass::Call> FakeChannelSdkClass::calls() const {
    std::lock_guard lk(mu_);
    return calls_;
}

std::vector<std::string> FakeChannelSdkClass::commands() const {
    std::lock_guard lk(mu_);
    std::vector<std::string> out;
    for (const auto& c : calls_)
        if (c.method == "receiveFromKestle" && c.args.size() == 1) out.push_back(c.args[0]);
    return out;
}

std::string FakeChannelSdkClass::receiverObject() const {
    std::lock_guard lk(mu_);
    return receiverObject_;
}
std::string FakeChannelSdkClass::receiverMethod() const {
    std::lock_guard lk(mu_);
    return receiverMethod_;
}

FakeJavaRuntime::FakeJavaRuntime(bool hasChannelClass)
    : channel_(std::make_shared<FakeChannelSdkClass>()), hasChannelClass_(hasChannelClass) {}

ClassHandle FakeJavaRuntime::openClass(const std::string& name) {
    std::lock_guard lk(mu_);
    if (!hasChannelClass_ || name != FakeChannelSdkClass::CLASS_NAME) return nullptr;
    ++opens_;
    return channel_;
}

void FakeJavaRuntime::releaseClass(const ClassHandle& cls) {
    std::lock_guard lk(mu_);
    // Null handles are not counted, just as a failed open is not.
    if (cls) ++releases_;
}

int FakeJavaRuntime::openCount() const {
    std::lock_guard lk(mu_);
    return opens_;
}
int FakeJavaRuntime::releaseCount() const {
    std::lock_guard lk(mu_);
    return releases_;
}

} // namespace javabridge
