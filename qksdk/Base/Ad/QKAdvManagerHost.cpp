#include "qksdk/Base/Ad/QKAdvManagerHost.h"

#include <set>

namespace QKSDK::Base::Ad {

namespace {
std::shared_ptr<QKAdvManagerHost>& hostSlot() {
    static std::shared_ptr<QKAdvManagerHost> host;
    return host;
}
std::set<std::string>& advTypes() {
    static std::set<std::string> types;
    return types;
}
} // namespace

void QKAdvManagerHost::setCurrent(std::shared_ptr<QKAdvManagerHost> host) { hostSlot() = std::move(host); }
std::shared_ptr<QKAdvManagerHost> QKAdvManagerHost::current() { return hostSlot(); }

void QKAdvBase::registerAdvType(const std::string& name) { advTypes().insert(name); }
bool QKAdvBase::isAdvType(const std::string& name) { return advTypes().count(name) != 0; }
void QKAdvBase::resetForTests() {
    advTypes().clear();
    hostSlot().reset();
    QKAdvManagerHost::isReturnSuccess = false;
}

} // namespace QKSDK::Base::Ad
