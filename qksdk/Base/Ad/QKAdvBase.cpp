/*
 * Holds the table that turns an ad module name into a started module, and each module's ad objects
 * by class and argument. Objects may be bound before or after the module is configured:
 * bindSubAdvObject() marks late ones itself, and OnInitModule() marks those already waiting.
 */
#include "qksdk/Base/Ad/QKAdvBase.h"

#include "qksdk/Tools/QKLog.h"

namespace QKSDK::Base::Ad {

namespace {
std::map<std::string, QKAdvBase::Factory>& advTypes() {
    // Built on first use, so registration from static initialisers elsewhere does not depend on
    // their order.
    static std::map<std::string, QKAdvBase::Factory> types;
    return types;
}
} // namespace

void QKAdvBase::registerAdvType(const std::string& name, Factory factory) { advTypes()[name] = std::move(factory); }
bool QKAdvBase::isAdvType(const std::string& name) { return advTypes().count(name) != 0; }

std::shared_ptr<QKAdvBase> QKAdvBase::createAdvType(const std::string& name) {
    auto it = advTypes().find(name);
    if (it == advTypes().end() || !it->second) return nullptr;
    auto module = it->second();
    if (module) module->startModule(name);
    return module;
}

void QKAdvBase::bindSubAdvObject(const std::shared_ptr<QKAdvObjectBase>& advObject) {
    if (!advObject) return;
    // operator[] makes an empty slot for a new pair. A second object for the same pair is not
    // stored, and the check below applies to the one kept.
    auto& slot = bindAdvObjectCache[advObject->fullClassName()][advObject->arg];
    if (!slot) slot = advObject;
    if (configSuccess() && !slot->adBaseConfigSuccess()) slot->setAdBaseConfigSuccess();
}

std::shared_ptr<QKAdvObjectBase> QKAdvBase::boundObject(const std::string& fullClassName, const std::string& arg) const {
    auto c = bindAdvObjectCache.find(fullClassName);
    if (c == bindAdvObjectCache.end()) return nullptr;
    auto o = c->second.find(arg);
    return o == c->second.end() ? nullptr : o->second;
}

void QKAdvBase::OnInitModule() {
    // Copied first: an object's initAdv may bind further objects.
    std::vector<std::shared_ptr<QKAdvObjectBase>> objects;
    for (auto& [cls, byArg] : bindAdvObjectCache)
        for (auto& [arg, obj] : byArg) objects.push_back(obj);
    // Tested again here because an earlier initAdv may already have caused this object to be
    // marked.
    for (auto& obj : objects)
        if (!obj->adBaseConfigSuccess()) obj->setAdBaseConfigSuccess();
}

} // namespace QKSDK::Base::Ad

#include "qksdk/Base/Ad/QKAdvManagerHost.h"

namespace QKSDK::Base::Ad {

void QKAdvBase::resetForTests() {
    advTypes().clear();
    QKAdvManagerHost::setCurrent(nullptr);
#if HOLE_DEBUG_TOOLS
    QKAdvManagerHost::isReturnSuccess = false;
#endif
}

} // namespace QKSDK::Base::Ad
