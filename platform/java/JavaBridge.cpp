/*
 * Holds one runtime for the whole process behind a mutex and forwards opening and releasing to it;
 * with no runtime, opening gives null and release only clears the handle.
 */
#include "platform/java/JavaBridge.h"

#include <mutex>

namespace javabridge {
namespace {
std::mutex& mu() {
    static std::mutex m;
    return m;
}
std::shared_ptr<JavaRuntime>& current() {
    static std::shared_ptr<JavaRuntime> r;
    return r;
}
} // namespace

void Java::setRuntime(std::shared_ptr<JavaRuntime> runtime) {
    std::lock_guard lk(mu());
    current() = std::move(runtime);
}

std::shared_ptr<JavaRuntime> Java::runtime() {
    std::lock_guard lk(mu());
    return current();
}

ClassHandle Java::openClass(const std::string& name) {
    // The copied shared_ptr keeps the runtime alive through the call, which runs without the lock.
    auto rt = runtime();
    return rt ? rt->openClass(name) : nullptr;
}

void Java::release(ClassHandle& cls) {
    if (!cls) return;
    if (auto rt = runtime()) rt->releaseClass(cls);
    cls.reset();
}

} // namespace javabridge
