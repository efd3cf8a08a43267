// The offer popups open by class name through the progression state's panel road, the
// way the stage controller, the money machine and the main game panel open them.
#include "tests/ui/panels/offers/OfferFixture.h"

#include "ui/panels/offers/OfferPanels.h"
#include "ui/panels/offers/PanelMode19Revive.h"
#include "ui/panels/offers/PanelOutputMoney.h"

using namespace offer_test;

namespace {

class OfferPanels : public OfferTest {};

TEST_F(OfferPanels, EveryPopupOpensByItsClassName) {
    offer_panels::registerOpeners();
    for (const char* name :
         {"PanelAddTime", "PanelAddTimeSmallMan", "PanelMode19Revive", "PanelSuperRevive", "PanelLevelupCapacity",
          "PanelLevelupScale", "PanelLevelupSpeed", "PanelFreeSkin", "PanelOutputMoney", "PanelSuperStart",
          "PanelSuperDoubleUFO", "PanelAdUnlockNewSkin", "PanelAddDeskTop", "PanelAdDialog"}) {
        EXPECT_TRUE(ProgressPanels::isRegistered(name)) << name;
    }

    // The payout opens behind the wait mask, which goes once the popup is up.
    ASSERT_TRUE(ProgressPanels::openPanel("PanelOutputMoney", PanelOutputMoneyContext(ItemMoney{2.5f, "K"})));
    EXPECT_TRUE(Director::isWaitRouterSet("open_panel"));
    for (int i = 0; i < 60 && !Director::findPanel<PanelOutputMoney>(); ++i) step();
    auto payout = Director::findPanel<PanelOutputMoney>();
    ASSERT_TRUE(payout);
    for (int i = 0; i < 60 && !payout->isLoaded(); ++i) step();
    EXPECT_TRUE(payout->isLoaded());
    EXPECT_FALSE(Director::isWaitRouterSet("open_panel"));

    // The saucer revive opens directly, with its context.
    ASSERT_TRUE(ProgressPanels::openPanel("PanelMode19Revive", PanelMode19ReviveContext(nullptr, nullptr)));
    EXPECT_FALSE(Director::isWaitRouterSet("open_panel"));
    for (int i = 0; i < 60 && !Director::findPanel<PanelMode19Revive>(); ++i) step();
    EXPECT_TRUE(Director::findPanel<PanelMode19Revive>());
}

} // namespace
