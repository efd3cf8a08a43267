// The golden egg: every tap swings the hammer, wobbles the egg, throws 3 to 5 coins
// and fills the bar by 8 (at most 100); between taps the bar drains by 10 a second.
// Each tap lives iMinTime seconds (cop_db::egg_dialog[2]) in the tap window; the egg
// breaks when the window holds iMaxCount taps (egg_dialog[3]), or three quarters of
// them with the bar at a threshold drawn from 85 to 99 at each tap. The broken egg
// opens the got-item panel for 2 energy; its confirmation pays them once and closes
// the egg.
//
// The close button leaves before the first tap without a prize; it is hidden while the
// egg is hammered and shows again once the egg is broken, so the panel can always be
// left: closing it then still pays the prize that was won, once.
//
// Opened by the progression state's egg offer by name ("PanelEgg"), without context.
#pragma once
#include "framework/timer/Timer.h"
#include "framework/view/PanelBase.h"
#include "platform/tween/Sequence.h"

#include <glm/vec2.hpp>

#include <string>
#include <vector>

namespace wexa {
class Button;
class Image;
class ProgressBar;
} // namespace wexa

struct PanelEggMsgData {
    int count = 0;
    glm::vec2 pos{0.0f};
};

class PanelEgg : public PanelBase {
public:
    static constexpr const char* PANEL_CLASS = "PanelEgg";
    static constexpr float TAP_PROGRESS = 8.0f;
    static constexpr float DRAIN_PER_SECOND = 10.0f;
    static constexpr int PRIZE_COUNT = 2;

    PanelEgg();

    bool bStart = false;
    int iMinTime = 3;
    int iMaxCount = 10;
    std::vector<float> aClickTime;
    bool bOver = false;
    tween::SequencePtr seqHammer, seqEgg;
    wexa::Image* nodeEgg = nullptr;
    wexa::Image* nodeHammer = nullptr;
    wexa::ProgressBar* progressBarClick = nullptr;
    wexa::Button* buttonEgg = nullptr;
    wexa::Button* buttonClose = nullptr;
    float progress = 0;

    std::string PANEL_NAME() override { return "砸金蛋界面"; }
    std::string getSourceName() override { return "ui://egg/PanelEgg"; }
    void getExportNodeNames() override;
    void onLoaded() override;
    void dispose() override;

    void init();
    // One frame of dt seconds: taps age out of the window, the bar drains.
    void update(float dt);
    void on_click_buttonEgg();
    void on_click_buttonClose();
    void addProgress(float add);
    bool judgeOver();
    void createMoneyEffect(int count);
    bool prizePaid() const { return paid_; }

    static void registerOpener();

private:
    void payPrize();
    void showProgress();
    Timer frameTimer_;
    bool paid_ = false;
};
