/*
 * Keeps the registered core and configuration in one static pair that NativeBridge and
 * QKSdkMiddleware query when they need them; an unset slot reads as null.
 */
#include "qksdk/Reflecter/QKSdkHosts.h"

namespace QKSDK::Reflecter {
namespace {
struct Hosts {
    std::shared_ptr<QKSdkCoreHost> core;
    std::shared_ptr<QKSdkConfigHost> config;
};
Hosts& hosts() {
    static Hosts h;
    return h;
}
} // namespace

void QKSdkHosts::setCore(std::shared_ptr<QKSdkCoreHost> core) { hosts().core = std::move(core); }
std::shared_ptr<QKSdkCoreHost> QKSdkHosts::core() { return hosts().core; }
void QKSdkHosts::setConfig(std::shared_ptr<QKSdkConfigHost> config) { hosts().config = std::move(config); }
std::shared_ptr<QKSdkConfigHost> QKSdkHosts::config() { return hosts().config; }
// Drops both shared references; an object lives on only where someone else still holds it.
void QKSdkHosts::reset() { hosts() = Hosts{}; }

} // namespace QKSDK::Reflecter
