/*
 * Checks which item URLs get a widget class when RegisterWex::registerClass() fills
 * wexa::Factory's table. That table is shared by the whole process, so both tests empty it before
 * registering and again at the end; otherwise bindings from another test could hide a missing one.
 * The first test also builds a real node from a package to show that a binding takes effect, and
 * the second ties the debug bindings to HOLE_DEBUG_TOOLS.
 */
#include "startup/RegisterWex.h"

#include "ui/widgets/CustomJoyStick.h"

#include "gameplay/joystick/JoyStick.h"

#include "platform/kestle/ComponentRegistry.h"
#include "platform/wexa/Factory.h"
#include "platform/wexa/Package.h"
#include "platform/wexa/Root.h"

#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

using hole::test::EngineTest;

TEST_F(EngineTest, RegisterWexBindsTheWidgetClassesOfTheirItems) {
    wexa::Factory::reset();
    RegisterWex::registerClass();
    for (const char* url : {"ui://pgame/CustomJoyStick", "ui://base/CustomDiamondBarMain", "ui://base/CustomGoldBarMain",
                            "ui://base/CustomEnergyBar", "ui://skin/CustomNewSkinShopItem",
                            "ui://main/CustomItemShop", "ui://sign/CustomItemSign",
                            "ui://sign/CustomItemSignLarge", "ui://vipGift/CustomVipGiftItem",
                            "ui://pgame/CustomMode18ExpProgress", "ui://pgame/CustomMode18Score",
                            "ui://pgame/CustomMode19ExpProgress", "ui://pgame/CustomMode19EnergyProgress",
                            "ui://pgame/CustomMode19Score", "ui://main/CustomMaskLoader",
                            "ui://channel/CustomInviteRewardItem", "ui://main/CustomItemDailyQuest",
                            "ui://main/CustomItemDogHouse", "ui://main/CustomItemRecruit",
                            "ui://channel/CustomTryPlayWechat"})
        EXPECT_TRUE(wexa::Factory::creatorFor(url)) << url;
    for (const auto& url : RegisterWex::boundItems()) EXPECT_TRUE(wexa::Factory::creatorFor(url)) << url;
    // The 20 are the URLs listed above; developer builds add the six debug widgets checked in the
    // next test, giving 26. A new binding has to change this number too.
    EXPECT_EQ(RegisterWex::boundItems().size(), HOLE_DEBUG_TOOLS ? 26u : 20u);
    for (const char* url : {"ui://base/CustomSourceBar", "ui://main/CustomScoreBar", "ui://main/CustomRaidBar",
                            "ui://main/CustomItemUpgrade"})
        EXPECT_FALSE(wexa::Factory::creatorFor(url)) << url;
    // The package has to be loaded first, since the URL is resolved through it. The cast below
    // fails if the factory built a plain component in place of the bound class.
    ASSERT_NE(wexa::Package::addPackage("Assets/Game/wexa/pgame/pgame"), nullptr);
    auto node = wexa::Package::createObjectFromURL("ui://pgame/CustomJoyStick");
    EXPECT_NE(std::dynamic_pointer_cast<CustomJoyStick>(node), nullptr);
    // The check above does not end the test, so node may be null here. It is disposed while its
    // package is still loaded.
    if (node) node->dispose();
    wexa::Package::removeAllPackages();
    wexa::Factory::reset();
    wexa::Root::reset();
    JoyStick::reset(); // the widget switched the joystick to UI mode
}

// The "debug" package's property widgets are bound only in builds with developer tools;
// without them none of the developer tools' classes exists.
TEST_F(EngineTest, DebugWidgetsAndToolsExistOnlyWithDeveloperTools) {
    wexa::Factory::reset();
    RegisterWex::registerClass();
    for (const char* url : {"ui://debug/CustomEditorCheckBox", "ui://debug/CustomEditorColor",
                            "ui://debug/CustomEditorInput", "ui://debug/CustomEditorOption",
                            "ui://debug/CustomEditorSlider", "ui://debug/CustomEditorTextrue"})
        EXPECT_EQ(static_cast<bool>(wexa::Factory::creatorFor(url)), static_cast<bool>(HOLE_DEBUG_TOOLS)) << url;
#if !HOLE_DEBUG_TOOLS
    // The classes are looked up by name as text, so this compiles in a build where they do not
    // exist.
    for (const char* name : {"FpsGUI", "AnimationControl", "DeathButtonControl", "KillSwitch", "PanelControll",
                             "PeriodicShake", "QKGoldFingerInputEventTrigger"})
        EXPECT_FALSE(kestle::ComponentRegistry::find(name)) << name;
#endif
    wexa::Factory::reset();
}
