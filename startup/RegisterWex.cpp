#include "startup/RegisterWex.h"

#include "ui/widgets/CustomDiamondBarMain.h"
#include "ui/widgets/CustomEnergyBar.h"
#include "ui/widgets/CustomGoldBarMain.h"
#include "ui/widgets/CustomInviteRewardItem.h"
#include "ui/widgets/CustomItemDailyQuest.h"
#include "ui/widgets/CustomItemDogHouse.h"
#include "ui/widgets/CustomItemRecruit.h"
#include "ui/widgets/CustomItemShop.h"
#include "ui/widgets/CustomItemSign.h"
#include "ui/widgets/CustomJoyStick.h"
#include "ui/widgets/CustomMaskLoader.h"
#include "ui/widgets/CustomMode18ExpProgress.h"
#include "ui/widgets/CustomMode18Score.h"
#include "ui/widgets/CustomMode19EnergyProgress.h"
#include "ui/widgets/CustomMode19ExpProgress.h"
#include "ui/widgets/CustomMode19Score.h"
#include "ui/widgets/CustomNewSkinShopItem.h"
#include "ui/widgets/CustomTryPlayWechat.h"
#include "ui/widgets/CustomVipGiftItem.h"

#if HOLE_DEBUG_TOOLS
#include "devtools/CustomEditor.h"
#endif
#include "platform/kestle/Log.h"
#include "platform/wexa/Factory.h"

// The items this build binds to widget classes. The "debug" package's property widgets
// come only with the developer tools, so a build without them binds 20 of the 26.
const std::vector<std::string>& RegisterWex::boundItems() {
    static const std::vector<std::string> items = {
        "ui://base/CustomDiamondBarMain",   "ui://base/CustomEnergyBar",         "ui://base/CustomGoldBarMain",
        "ui://channel/CustomInviteRewardItem", "ui://channel/CustomTryPlayWechat",
#if HOLE_DEBUG_TOOLS
        "ui://debug/CustomEditorCheckBox",  "ui://debug/CustomEditorColor",      "ui://debug/CustomEditorInput",
        "ui://debug/CustomEditorOption",    "ui://debug/CustomEditorSlider",     "ui://debug/CustomEditorTextrue",
#endif
        "ui://main/CustomItemDailyQuest",   "ui://main/CustomItemDogHouse",      "ui://main/CustomItemRecruit",
        "ui://main/CustomItemShop",         "ui://main/CustomMaskLoader",
        "ui://pgame/CustomJoyStick",        "ui://pgame/CustomMode18ExpProgress", "ui://pgame/CustomMode18Score",
        "ui://pgame/CustomMode19EnergyProgress", "ui://pgame/CustomMode19ExpProgress", "ui://pgame/CustomMode19Score",
        "ui://sign/CustomItemSign",         "ui://sign/CustomItemSignLarge",
        "ui://skin/CustomNewSkinShopItem",  "ui://vipGift/CustomVipGiftItem",
    };
    return items;
}

void RegisterWex::registerClass() {
    // "ui://base/CustomSourceBar" stays unbound: that item is built as a plain component.
    wexa::Factory::bind<CustomDiamondBarMain>(CustomDiamondBarMain::URL);
    wexa::Factory::bind<CustomEnergyBar>(CustomEnergyBar::URL);
    wexa::Factory::bind<CustomGoldBarMain>(CustomGoldBarMain::URL);
    wexa::Factory::bind<CustomJoyStick>(CustomJoyStick::URL);
    // The list items of the skin shop and of the older skin list.
    wexa::Factory::bind<CustomItemShop>(CustomItemShop::URL);
    wexa::Factory::bind<CustomNewSkinShopItem>(CustomNewSkinShopItem::URL);
    // The day items of the sign-in calendar and the VIP gift list item.
    wexa::Factory::bind<CustomItemSign>(CustomItemSign::URL);
    wexa::Factory::bind<CustomItemSignLarge>(CustomItemSignLarge::URL);
    wexa::Factory::bind<CustomVipGiftItem>(CustomVipGiftItem::URL);
    // The invitation goal of the invite-reward list and the game of the reward
    // cross-promotion list.
    wexa::Factory::bind<CustomInviteRewardItem>(CustomInviteRewardItem::URL);
    wexa::Factory::bind<CustomTryPlayWechat>(CustomTryPlayWechat::URL);
    // The list entries of the daily-quest, kennel and recruit screens that "main" carries
    // (its upgrade entry stays unbound).
    wexa::Factory::bind<CustomItemDailyQuest>(CustomItemDailyQuest::URL);
    wexa::Factory::bind<CustomItemDogHouse>(CustomItemDogHouse::URL);
    wexa::Factory::bind<CustomItemRecruit>(CustomItemRecruit::URL);
    // The HUD widgets of the small-man and flying-saucer modes, and the share panel's
    // picture holder. The floating score number and the sliding cursor bar of "main"
    // stay unbound: nothing shows them.
    wexa::Factory::bind<CustomMode18ExpProgress>(CustomMode18ExpProgress::URL);
    wexa::Factory::bind<CustomMode18Score>(CustomMode18Score::URL);
    wexa::Factory::bind<CustomMode19ExpProgress>(CustomMode19ExpProgress::URL);
    wexa::Factory::bind<CustomMode19EnergyProgress>(CustomMode19EnergyProgress::URL);
    wexa::Factory::bind<CustomMode19Score>(CustomMode19Score::URL);
    wexa::Factory::bind<CustomMaskLoader>(CustomMaskLoader::URL);
#if HOLE_DEBUG_TOOLS
    devtools::registerWidgets(); // the "debug" package's property widgets
#endif
    int bound = 0;
    for (const auto& url : boundItems())
        if (wexa::Factory::creatorFor(url)) ++bound;
    kestle::Log::info("RegisterWex.registerClass: " + std::to_string(bound) + " of " +
                      std::to_string(boundItems().size()) + " widget classes bound");
}
