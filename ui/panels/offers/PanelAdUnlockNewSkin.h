// The skin unlock by ad, opened by the main-game result panel for a skin it shows as
// locked: the ad "unlock_skin" without parameter. On the success of its own request
// the popup unlocks the skin (not put in use), opens the got-new-skin panel for it and
// closes; the ok button closes. Closing runs the context's callback first, then the
// close animation. Needs its context, with a skin that has a skin_template_db row.
#pragma once
#include "ui/panels/offers/OfferContexts.h"
#include "ui/panels/offers/PanelTwoButtonOffer.h"


#include <optional>

namespace wexa {
class Group;
class Loader;
class Text;
} // namespace wexa

class PanelAdUnlockNewSkin : public PanelTwoButtonOffer {
public:
    PanelAdUnlockNewSkin();

    std::string advId;
    std::optional<PanelAdUnlockNewSkinContext> ctx;
    wexa::Loader* loaderSkinIcon = nullptr;
    wexa::Text* labelDesc1 = nullptr;
    wexa::Text* labelDesc2 = nullptr;
    wexa::Group* groupBtns = nullptr;

    std::string PANEL_NAME() override { return "广告解锁新皮肤界面"; }
    std::string getSourceName() override { return "ui://main/PanelAdUnlockNewSkin"; }
    void getExportNodeNames() override;
    void onLoaded() override;

    void on_click_buttonAd();
    void on_click_buttonOk();
    void onMsgAdvShow(const AdvUserData& e);
    void doClose();

    // "威力+7%", "速度+5", "时间+4s" by addType 3, 2, 1; empty for any other type.
    static std::string bonusText(int addType, int addCount);

};
