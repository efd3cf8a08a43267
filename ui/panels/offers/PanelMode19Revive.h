// The flying-saucer revive with a 5 s countdown. Every second the label shows
// "剩余<n>秒" (4 after 1 s ... 0 after 5 s); one tick later the popup declines by itself.
// A tap on the ad button asks for "mode19_game_revive" and stops the countdown for good;
// its success posts "MSG_UFO_GAME_REVIVE" (next pump), closes and runs reviveCallback.
// The ok button, or the countdown's end, closes and runs closeCallback. Once decided
// (bAded) both buttons are ignored. Works without a context (then no callback runs).
#pragma once
#include "ui/panels/offers/OfferContexts.h"
#include "ui/panels/offers/PanelTwoButtonOffer.h"

#include "framework/timer/Timer.h"

#include <optional>

namespace wexa {
class Text;
} // namespace wexa

class PanelMode19Revive : public PanelTwoButtonOffer {
public:
    PanelMode19Revive() : advId("mode19_game_revive") {}

    std::string advId;
    std::optional<PanelMode19ReviveContext> ctx;
    int leftTime = 5;
    Timer loopTimer;
    bool bAded = false;
    wexa::Text* labelLeftTime = nullptr;

    std::string PANEL_NAME() override { return "飞碟模式复活界面"; }
    std::string getSourceName() override { return "ui://main/PanelMode19Revive"; }
    void getExportNodeNames() override;
    void onLoaded() override;
    void dispose() override;

    void on_click_buttonAd();
    void on_click_buttonOk();
    void onMsgAdvShow(const AdvUserData& e);
    void doRevive();
    void doClose();

private:
    void onTick();
};
