// The compiled module table, seeded with the SDK core's modules.
#include "qksdk/Modules/QKModuleRegistry.h"

#include "qksdk/Modules/QKModuleCDK.h"
#include "qksdk/Modules/QKModuleDefault.h"
#include "qksdk/Modules/QKModuleDemo.h"
#if HOLE_DEBUG_TOOLS
#include "qksdk/Modules/QKModuleAdvTest/QKModuleAdvTest.h"
#endif
#include "qksdk/Tools/QKLog.h"

#include <map>

namespace QKSDK::Base {

namespace {
// Returns a fresh map by value, so table() can start from it and reset() can assign it again,
// dropping whatever registerModule added or replaced.
std::map<std::string, QKModuleRegistry::Factory> builtIns() {
    return {
        {"QKModuleDefault", [] { return std::make_shared<Modules::QKModuleDefault::QKModuleDefault>(); }},
        {"QKModuleCDK", [] { return std::make_shared<Modules::QKModuleCDK::QKModuleCDK>(); }},
        {"QKModuleDemo", [] { return std::make_shared<Modules::QKModuleDemo::QKModuleDemo>(); }},
#if HOLE_DEBUG_TOOLS
        // The scripted test channel, for developer builds without a channel ad library.
        {"QKModuleAdvTest", Modules::QKModuleAdvTest::QKModuleAdvTest::create},
#endif
    };
}
// The map is built on the first call, so a registration made during static initialisation in
// another source file still finds the built-in entries in place.
std::map<std::string, QKModuleRegistry::Factory>& table() {
    static std::map<std::string, QKModuleRegistry::Factory> t = builtIns();
    return t;
}
} // namespace

void QKModuleRegistry::registerModule(const std::string& name, Factory factory) { table()[name] = std::move(factory); }
bool QKModuleRegistry::has(const std::string& name) { return table().count(name) != 0; }

std::shared_ptr<QKModuleBase> QKModuleRegistry::create(const std::string& name) {
    auto it = table().find(name);
    // An entry holding an empty factory counts as unknown too, since calling an empty
    // std::function would throw.
    if (it == table().end() || !it->second) {
        Tools::QKLog::logError(QKModuleBase::TAG, "unknown module: " + name);
        return nullptr;
    }
    auto module = it->second();
    if (!module) return nullptr;
    // The module is given the name it was looked up by, and startModule has returned before the
    // caller gets the pointer.
    module->startModule(name);
    return module;
}

void QKModuleRegistry::reset() { table() = builtIns(); }

} // namespace QKSDK::Base
