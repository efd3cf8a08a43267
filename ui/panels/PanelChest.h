// A timed chest (1 silver, 2 gold, 3 diamond): its closed page with the countdown that
// the progression state runs (mgrGame's chest counters and ready items "803" to
// "805"), the "chest_get_item" video that makes it ready at once, and its reward page:
// diamonds and, while the player still collects the skin, fragments of a skin.
//
// Showing a closed chest arms its countdown (cop_db::chest_dialog[2 + n] seconds) when
// it is idle. While the video plays no countdown runs (mgrGame::bPauseTimer); the pause
// ends with the video's answer, with the ad manager's time-out of an unanswered
// request, or when the panel goes away with its request still open, so no chest is
// held still for good. Each success pays once, for a request this panel sent.
//
// Opened by the progression state's chest offer and the main game panel's chest
// buttons, by name ("PanelChest"), with a PanelChestContext.
#pragma once
#include "ui/panels/offers/OfferFrame.h"

#include "framework/timer/Timer.h"
#include "framework/view/PanelBase.h"
#include "platform/tween/Sequence.h"
#include "progress/ProgressPanels.h"

#include <string>

namespace wexa {
class Button;
class Component;
class Controller;
class Group;
class Image;
class Text;
} // namespace wexa

class PanelChest : public PanelBase {
public:
    static constexpr const char* PANEL_CLASS = "PanelChest";
    static constexpr const char* ADV_NAME = "chest_get_item";
    static constexpr const char* GRID_AD = "panel_chest_grid_ad";

    PanelChestContext ctx;
    wexa::Controller* stateCtrl = nullptr;
    int fragmentItemId = 0;
    int skinId = 0;
    bool bCanOpen = false;
    Timer countDownTimer;
    tween::SequencePtr seqLoopIconSilver, seqLoopIconGold, seqLoopIconDiamond;
    bool bGridAd = false;

    wexa::Image* light = nullptr;
    wexa::Image* iconSilver = nullptr;
    wexa::Image* iconGold = nullptr;
    wexa::Image* iconDiamond = nullptr;
    wexa::Group* groupBaiyin = nullptr;
    wexa::Group* groupHuangjin = nullptr;
    wexa::Group* groupZuanshi = nullptr;
    wexa::Group* groupTextTip = nullptr;
    wexa::Group* groupTip = nullptr;
    wexa::Text* labelDiamondAmount = nullptr;
    wexa::Text* labelFragmentAmount = nullptr;
    wexa::Text* labelFragmentTip = nullptr;
    wexa::Text* labelOpenTime = nullptr;
    wexa::Component* comDiamond = nullptr;
    wexa::Component* comFragment = nullptr;
    wexa::Button* button_no = nullptr;
    wexa::Button* button_ad = nullptr;
    wexa::Button* button_receive = nullptr;

    std::string PANEL_NAME() override { return "宝箱弹窗"; }
    std::string getSourceName() override { return "ui://chest/PanelChest"; }
    void getExportNodeNames() override;
    void onLoaded() override;
    void dispose() override;

    void fillData();
    void adaptOpenTime();
    void refreshTimer();
    void changeToRewardUi();
    void receiveReward();
    void on_click_button_no();
    void on_click_button_ad();
    void on_click_button_receive();
    void onMsgAdvShow(const AdvUserData& e);
    void onMsgAdvFail();

    // The ready item of chest n ("803" to "805"), its counter and the arming time.
    static std::string readyItemOf(int chestId);
    static int64_t counterOf(int chestId);
    static void setCounter(int chestId, int64_t value);
    static int64_t armingTimeOf(int chestId);
    size_t openRequests() const { return requests_.open(); }

    static void registerOpener();

private:
    void endPause();
    offer_frame::OfferRequests requests_;
    bool received_ = false;
};
