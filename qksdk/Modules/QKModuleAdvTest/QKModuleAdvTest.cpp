#include "qksdk/Modules/QKModuleAdvTest/QKModuleAdvTest.h"

#include "qksdk/Modules/QKModuleAdvTest/QKAdvTestObject.h"
#include "qksdk/Modules/QKModuleRegistry.h"

namespace QKSDK::Modules::QKModuleAdvTest {

using Base::Ad::QKAdvObjectClass;

std::vector<QKAdvObjectClass> QKAdvTestBase::getTypesFromAdvObject() {
    const std::string ns = "QKSDK::Modules::QKModuleAdvTest::";
    return {QKAdvObjectClass::of<QKAdvTestVideo>("QKAdvTestVideo", ns + "QKAdvTestVideo"),
            QKAdvObjectClass::of<QKAdvTestInter>("QKAdvTestInter", ns + "QKAdvTestInter"),
            QKAdvObjectClass::of<QKAdvTestBanner>("QKAdvTestBanner", ns + "QKAdvTestBanner"),
            QKAdvObjectClass::of<QKAdvTestNative>("QKAdvTestNative", ns + "QKAdvTestNative"),
            QKAdvObjectClass::of<QKAdvTestCustom>("QKAdvTestCustom", ns + "QKAdvTestCustom")};
}

void QKAdvTestBase::InitModule() {
    if (configureAtStart) configSuccess(true);
}

std::shared_ptr<Base::QKModuleBase> QKModuleAdvTest::create() {
    // The ad module class is known from the moment its channel module is loaded.
    Base::Ad::QKAdvBase::registerAdvType(QKAdvTestBase::NAME, [] { return std::make_shared<QKAdvTestBase>(); });
    return std::make_shared<QKModuleAdvTest>();
}

void QKModuleAdvTest::registerClasses() { Base::QKModuleRegistry::registerModule(NAME, create); }

} // namespace QKSDK::Modules::QKModuleAdvTest
