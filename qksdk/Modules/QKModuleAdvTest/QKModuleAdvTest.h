// QKModuleAdvTest: a channel module of our own for tests and developer builds. It
// brings an ad module (QKAdvTestBase) whose ad-object classes are the scripted
// QKAdvTestVideo, QKAdvTestInter, QKAdvTestBanner, QKAdvTestNative and
// QKAdvTestCustom (see QKAdvTestObject.h for the scripts).
//
//   QKModuleAdvTest::registerClasses();       // module "QKModuleAdvTest" + ad module "QKAdvTestBase"
//   // configuration: "s_sdk_module_list": "QKModuleAdvTest"
//   // show list templates: {"moduleName": "QKAdvTestVideo", "args": ["v1"]}
//
// Developer builds register it with the SDK's built-in modules; other builds only when
// code calls registerClasses (tests), so a shipped configuration cannot turn it on.
#pragma once
#include "qksdk/Base/Ad/QKAdvBase.h"
#include "qksdk/Event/QKEventSubscription.h"
#include "qksdk/Modules/QKModuleBase.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace QKSDK::Modules::QKModuleAdvTest {

class QKAdvTestBase : public Base::Ad::QKAdvBase {
public:
    static inline const std::string NAME = "QKAdvTestBase";
    // Whether the ad module reports itself configured when it starts (tests may hold it).
    static inline bool configureAtStart = true;

    std::vector<Base::Ad::QKAdvObjectClass> getTypesFromAdvObject() override;
    void InitModule() override;
};

class QKModuleAdvTest : public Base::QKSdkModule {
public:
    static inline const std::string NAME = "QKModuleAdvTest";
    std::string getAdvMainType() override { return QKAdvTestBase::NAME; }

    // Registers the ad module class, then builds the module (the registry's factory).
    static std::shared_ptr<Base::QKModuleBase> create();
    static void registerClasses();

    // The side bar, as a channel shows it: "/c/showLaunchRewardIcon" {"style": {width,
    // height, left, top as fractions of the screen's width or height}} shows the icon with
    // a reward dialog whose enter answers "/c/launchRewardResult" {"code": 1} (the player
    // came in from the side bar); "/c/hideLaunchRewardIcon" hides it.
    void ShowLaunchRewardIcon(const nlohmann::ordered_json& data);
    void HideLaunchRewardIcon();

protected:
    void OnInitModule() override;

private:
    Event::QKEventSubscription sideBar_;
};

} // namespace QKSDK::Modules::QKModuleAdvTest
