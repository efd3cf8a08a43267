/*
 * Ties panel names given as strings to concrete popup classes, so that a caller can open a popup
 * without including its header. Two small templates build the opener lambdas, one going through
 * Director::openPanelByWait and one through Director::openPanel, and registerOpeners hands them to
 * ProgressPanels::registerPanel. No popup opens during registration; that happens when a stored
 * lambda is called with a context.
 */
#include "ui/panels/offers/OfferPanels.h"

#include "framework/view/Director.h"
#include "progress/ProgressPanels.h"
#include "ui/panels/offers/PanelAdDialog.h"
#include "ui/panels/offers/PanelAdUnlockNewSkin.h"
#include "ui/panels/offers/PanelAddDeskTop.h"
#include "ui/panels/offers/PanelAddTime.h"
#include "ui/panels/offers/PanelAddTimeSmallMan.h"
#include "ui/panels/offers/PanelFreeSkin.h"
#include "ui/panels/offers/PanelLevelupCapacity.h"
#include "ui/panels/offers/PanelLevelupScale.h"
#include "ui/panels/offers/PanelLevelupSpeed.h"
#include "ui/panels/offers/PanelMode19Revive.h"
#include "ui/panels/offers/PanelOutputMoney.h"
#include "ui/panels/offers/PanelSuperDoubleUFO.h"
#include "ui/panels/offers/PanelSuperRevive.h"
#include "ui/panels/offers/PanelSuperStart.h"

#include <any>
#include <utility>

namespace offer_panels {
namespace {

template <class T>
void byWait(const char* name) {
    // The context passes through as an opaque std::any. Its class is not checked here, so a wrong
    // one shows up in the panel's own contextOf check.
    ProgressPanels::registerPanel(name, [](std::any c) { Director::openPanelByWait<T>(std::move(c)); });
}

template <class T>
void directly(const char* name) {
    ProgressPanels::registerPanel(name, [](std::any c) { Director::openPanel<T>(std::move(c)); });
}

}  // namespace

// The compiler cannot match the string to the template argument, so renaming a class means
// changing both by hand.
void registerOpeners() {
    byWait<PanelAddTime>("PanelAddTime");
    byWait<PanelAddTimeSmallMan>("PanelAddTimeSmallMan");
    directly<PanelMode19Revive>("PanelMode19Revive");
    byWait<PanelSuperRevive>("PanelSuperRevive");
    byWait<PanelLevelupCapacity>("PanelLevelupCapacity");
    byWait<PanelLevelupScale>("PanelLevelupScale");
    byWait<PanelLevelupSpeed>("PanelLevelupSpeed");
    byWait<PanelFreeSkin>("PanelFreeSkin");
    byWait<PanelOutputMoney>("PanelOutputMoney");
    byWait<PanelSuperStart>("PanelSuperStart");
    directly<PanelSuperDoubleUFO>("PanelSuperDoubleUFO");
    directly<PanelAdUnlockNewSkin>("PanelAdUnlockNewSkin");
    byWait<PanelAddDeskTop>("PanelAddDeskTop");
    byWait<PanelAdDialog>("PanelAdDialog");
}

}  // namespace offer_panels
