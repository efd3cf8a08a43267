// QKAdvBase: the ad module of a channel. A channel module names it through
// QKSdkModule::getAdvMainType(); the ad manager creates one instance per class at SDK
// start and learns the module's ad-object classes from getTypesFromAdvObject().
//
//   class MyAds : public QKAdvBase {
//       std::vector<QKAdvObjectClass> getTypesFromAdvObject() override {
//           return {QKAdvObjectClass::of<MyVideo>("MyVideo")};
//       }
//       void InitModule() override { ...; configSuccess(true); }
//   };
//   QKAdvBase::registerAdvType("MyAds", [] { return std::make_shared<MyAds>(); });
//
// Ad module classes are known only by registration (the compiled table); a name that
// was never registered is not an ad module. The module owns its ad objects, one per
// class and argument; once it is configured every bound object is marked and its
// initAdv runs, once.
#pragma once
#include "qksdk/Base/Ad/QKAdvObjectBase.h"
#include "qksdk/Modules/QKModuleBase.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace QKSDK::Base::Ad {

class QKAdvBase : public QKModuleBase {
public:
    using Factory = std::function<std::shared_ptr<QKAdvBase>()>;

    // ad-object class (full name) -> argument -> object
    std::map<std::string, std::map<std::string, std::shared_ptr<QKAdvObjectBase>>> bindAdvObjectCache;

    virtual std::vector<QKAdvObjectClass> getTypesFromAdvObject() { return {}; }
    // Registers the object under its class and argument unless one is there; marks it
    // when the module is already configured.
    void bindSubAdvObject(const std::shared_ptr<QKAdvObjectBase>& advObject);
    std::shared_ptr<QKAdvObjectBase> boundObject(const std::string& fullClassName, const std::string& arg) const;

    // The compiled table of ad module classes.
    static void registerAdvType(const std::string& name, Factory factory);
    static bool isAdvType(const std::string& name);
    // Builds and starts the module (its InitModule runs); none for an unknown name.
    static std::shared_ptr<QKAdvBase> createAdvType(const std::string& name);
    // Test support: forget the registered ad module classes and the installed ad manager.
    static void resetForTests();

protected:
    void OnInitModule() override;
};

} // namespace QKSDK::Base::Ad
