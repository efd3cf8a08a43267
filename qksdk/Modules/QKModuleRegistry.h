// QKModuleRegistry: module classes by name. The configuration names modules by class
// name; this compiled table maps each name to a factory (there is no reflection).
//
//   auto m = QKModuleRegistry::create("QKModuleDefault");   // null for an unknown name
//
// The SDK core's modules are in the table from the start; other layers add theirs with
// registerModule before the SDK starts.
#pragma once
#include "qksdk/Modules/QKModuleBase.h"

#include <functional>
#include <memory>
#include <string>

namespace QKSDK::Base {

class QKModuleRegistry {
public:
    using Factory = std::function<std::shared_ptr<QKModuleBase>()>;

    // A later registration under the same name replaces the earlier one.
    static void registerModule(const std::string& name, Factory factory);
    static bool has(const std::string& name);
    // Builds the module and runs its start-up; logs an error and gives null when the
    // name is unknown.
    static std::shared_ptr<QKModuleBase> create(const std::string& name);

    // Test support: back to the built-in table.
    static void reset();
};

} // namespace QKSDK::Base
