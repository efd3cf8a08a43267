// The skin shop: the skins of skin_template_db in three tabs (1 normal, 2 rare, 3
// epic), ad skins first and then by id, each a CustomNewSkinShopItem; the totals of
// the bonuses of every owned skin, whatever its tab; a watched "unlock_skin" ad counts
// towards the skin it was asked for.
//
// The main game panel owns the reward of "unlock_skin" (it unlocks the skin and puts it
// on); the shop only adds the watched ad to the skin's count, which never takes an
// unlock back, and draws again. It counts only an ad answering a request of this run.
//
// Opened by the main game panel's skin button, by name ("PanelNewSkinShop"), without
// context; a PanelNewSkinShopContext's closeCb runs when the shop's own buttons close it.
#pragma once
#include "framework/view/PanelBase.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace wexa {
class Button;
class Controller;
class List;
class Text;
} // namespace wexa
struct AdvUserData;

struct PanelNewSkinShopContext {
    std::function<void()> closeCb;
};

class PanelNewSkinShop : public PanelBase {
public:
    static constexpr const char* PANEL_CLASS = "PanelNewSkinShop";

    PanelNewSkinShop();

    std::string advId = "unlock_skin";
    int curTabType = 0;
    std::map<std::string, wexa::List*> listDict;
    wexa::Controller* typeStateCtrl = nullptr;
    wexa::Button* buttonEmpty = nullptr;
    wexa::Button* buttonNormal = nullptr;
    wexa::Button* buttonRare = nullptr;
    wexa::Button* buttonEpic = nullptr;
    wexa::Button* buttonClose = nullptr;
    wexa::List* listShopNormal = nullptr;
    wexa::List* listShopRare = nullptr;
    wexa::List* listShopEpic = nullptr;
    wexa::Text* labelAddSpeed = nullptr;
    wexa::Text* labelAddTime = nullptr;
    wexa::Text* labelAddPower = nullptr;

    std::string PANEL_NAME() override { return "皮肤新商店"; }
    std::string getSourceName() override { return "ui://skin/PanelNewSkinShop"; }
    void getExportNodeNames() override;
    void onWeight() override;
    void onLoaded() override;
    void dispose() override;
    void onPanelOpenAnim(EmptyCallback onEnd) override;
    void onPanelCloseAnim(EmptyCallback onEnd) override;

    void changeTabType(int type);
    void changeListVisible(int type, bool bShow);
    void fillData();
    void onMsgAdvShowSuc(const AdvUserData& e);
    void onMsgUsingSkinChanged();
    void doClose();

    void on_click_buttonNormal();
    void on_click_buttonRare();
    void on_click_buttonEpic();
    void on_click_buttonClose();
    void on_click_buttonEmpty();

    // The ids of the tab's rows in shop order: ad skins first, then the others, each
    // group by increasing id.
    static std::vector<int> tabSkinIds(int type);
    struct Totals {
        long long time = 0, speed = 0, power = 0;
    };
    // The bonuses of every owned skin: time (s), speed, and power (100 x the skins'
    // figures, shown as a percentage).
    static Totals ownedTotals();
    static void registerOpener();

private:
    float rootY_ = 0;
};
