/*
 * Supplies a test channel module, its ad module and the mapping from class names to scripted ad
 * objects. registerClasses gives the registry the factory create, and only create registers the ad
 * module class, just before it builds the channel module. Once initialised, the channel module
 * listens for two side bar commands and passes them to the side bar manager, converting screen
 * fractions to pixels on the way.
 */
#include "qksdk/Modules/QKModuleAdvTest/QKModuleAdvTest.h"

#include "qksdk/Modules/QKModuleAdvTest/QKAdvTestObject.h"
#include "qksdk/Modules/QKModuleRegistry.h"

#include "platform/kestle/Application.h"
#include "platform/kestle/JsonRead.h"
#include "qksdk/Base/QKChannelInfo.h"
#include "qksdk/Base/QKCmd.h"
#include "qksdk/Base/SideBar/QKSideBarManager.h"
#include "qksdk/Modules/QKModuleHost.h"
#include "qksdk/Tools/QKLog.h"

#include <cmath>
#include <optional>
#include <string>

namespace QKSDK::Modules::QKModuleAdvTest {

using Base::Ad::QKAdvObjectClass;

std::vector<QKAdvObjectClass> QKAdvTestBase::getTypesFromAdvObject() {
    // Each class is listed under a short name, the one show list templates use as "moduleName",
    // and a namespace-qualified one.
    const std::string ns = "QKSDK::Modules::QKModuleAdvTest::";
    return {QKAdvObjectClass::of<QKAdvTestVideo>("QKAdvTestVideo", ns + "QKAdvTestVideo"),
            QKAdvObjectClass::of<QKAdvTestInter>("QKAdvTestInter", ns + "QKAdvTestInter"),
            QKAdvObjectClass::of<QKAdvTestBanner>("QKAdvTestBanner", ns + "QKAdvTestBanner"),
            QKAdvObjectClass::of<QKAdvTestNative>("QKAdvTestNative", ns + "QKAdvTestNative"),
            QKAdvObjectClass::of<QKAdvTestCustom>("QKAdvTestCustom", ns + "QKAdvTestCustom")};
}

void QKAdvTestBase::InitModule() {
    // With configureAtStart off nothing is reported here, so the ad module stays unconfigured
    // until a test calls configSuccess itself.
    if (configureAtStart) configSuccess(true);
}

std::shared_ptr<Base::QKModuleBase> QKModuleAdvTest::create() {
    // The ad module class is known from the moment its channel module is loaded.
    Base::Ad::QKAdvBase::registerAdvType(QKAdvTestBase::NAME, [] { return std::make_shared<QKAdvTestBase>(); });
    return std::make_shared<QKModuleAdvTest>();
}

void QKModuleAdvTest::OnInitModule() {
    using Event::QKEvent;
    // Both handlers capture this, so they must not outlive the module; their subscription is held
    // in its own member.
    sideBar_.add(Base::QKCmd::CMD_SHOW_LAUNCH_REWARD_ICON, QKEvent::PRIORITY_ONE,
                 [this](QKEvent& e) { ShowLaunchRewardIcon(e.param()); });
    sideBar_.add(Base::QKCmd::CMD_HIDE_LAUNCH_REWARD_ICON, QKEvent::PRIORITY_ONE, [this](QKEvent&) { HideLaunchRewardIcon(); });
}

void QKModuleAdvTest::ShowLaunchRewardIcon(const nlohmann::ordered_json& data) {
    // Null when the data is no object or has no style object; every fraction is then missing and
    // the request is refused below.
    const auto* style = data.is_object() && data.contains("style") && data["style"].is_object() ? &data["style"] : nullptr;
    // A fraction of the screen, 0 to 1; anything else refuses the request.
    auto fraction = [style](const char* key) -> std::optional<float> {
        if (!style || !style->contains(key)) return std::nullopt;
        auto v = kestle::jsonReal<float>((*style)[key]);
        // NaN fails both comparisons, so it is refused like a value out of range.
        return v && *v >= 0 && *v <= 1 ? v : std::nullopt;
    };
    auto w = fraction("width"), h = fraction("height"), l = fraction("left"), t = fraction("top");
    // Left and top may be 0, the screen edge, but a width or height of 0 would leave nothing to
    // show.
    if (!w || !h || !l || !t || *w <= 0 || *h <= 0) {
        Tools::QKLog::logWarning(NAME, "showLaunchRewardIcon: style needs width, height, left and top as fractions "
                                       "of the screen (width and height above 0): " + data.dump());
        return;
    }
    const float sw = static_cast<float>(kestle::Screen::width()), sh = static_cast<float>(kestle::Screen::height());
    // Rounds to the nearest pixel: a width of 0.15 on a 1080 wide screen gives 162. Width and left
    // scale with the screen width, height and top with its height.
    auto px = [](float f, float edge) { return static_cast<int>(std::lround(f * edge)); };
    // Channel info may be missing; the app name is then passed as an empty string.
    auto info = Base::QKChannelInfo::getTypeInfo(Base::QKChannelInfo::Type::channel);
    Base::SideBar::QKSideBarManager::ShowSidebar(px(*w, sw), px(*h, sh), px(*l, sw), px(*t, sh), true,
                                                 info ? info->appName : std::string(),
                                                 [] { Base::QKModuleHost::send("/c/launchRewardResult", {{"code", 1}}); });
}

void QKModuleAdvTest::HideLaunchRewardIcon() { Base::SideBar::QKSideBarManager::HideSidebar(); }

// Only stores the factory under the module's name; no module exists until the registry calls it.
void QKModuleAdvTest::registerClasses() { Base::QKModuleRegistry::registerModule(NAME, create); }

} // namespace QKSDK::Modules::QKModuleAdvTest
