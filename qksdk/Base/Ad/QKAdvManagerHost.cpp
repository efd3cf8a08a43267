/*
 * Holds the one ad host the SDK manager talks to, which is null until setCurrent() installs one.
 */
#include "qksdk/Base/Ad/QKAdvManagerHost.h"

namespace QKSDK::Base::Ad {

namespace {
std::shared_ptr<QKAdvManagerHost>& hostSlot() {
    static std::shared_ptr<QKAdvManagerHost> host;
    return host;
}
} // namespace

void QKAdvManagerHost::setCurrent(std::shared_ptr<QKAdvManagerHost> host) { hostSlot() = std::move(host); }
std::shared_ptr<QKAdvManagerHost> QKAdvManagerHost::current() { return hostSlot(); }

} // namespace QKSDK::Base::Ad
