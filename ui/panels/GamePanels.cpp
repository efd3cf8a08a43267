#include "ui/panels/GamePanels.h"

#include "ui/panels/PanelGuide.h"
#include "ui/panels/PanelMoreMode.h"
#include "ui/panels/PanelNewSkinShop.h"
#include "ui/panels/PanelSetting.h"

#include "progress/guide/mgrGuide.h"

namespace game_panels {

void registerOpeners() {
    PanelMoreMode::registerOpener();
    PanelNewSkinShop::registerOpener();
    PanelSetting::registerOpener();
    mgrGuide::setGuidePanel<PanelGuide>();
}

} // namespace game_panels
