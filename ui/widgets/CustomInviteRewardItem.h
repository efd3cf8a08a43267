// One invitation goal of the invite-reward list (item "ui://channel/CustomInviteRewardItem"):
// invite inviteCount new players, get rewardCount of the row's item. The controller "c1"
// shows the goal's state: page 0 while fewer players were invited, 1 once the goal is
// reached and 2 once its reward was received.
#pragma once
#include "framework/view/CustomComponent.h"

#include <cstdint>
#include <string>

namespace wexa {
class Button;
class Controller;
class Loader;
class Text;
} // namespace wexa

class CustomInviteRewardItem : public CustomComponent {
public:
    static constexpr const char* URL = "ui://channel/CustomInviteRewardItem";

    int32_t inviteId = 0;
    wexa::Controller* stateCtrl = nullptr;
    wexa::Loader* loaderIcon = nullptr;
    wexa::Text* labelRewardCount = nullptr;
    wexa::Text* labelName = nullptr;
    wexa::Text* labelDesc = nullptr;
    wexa::Text* labelProgress = nullptr;
    wexa::Button* buttonInvite = nullptr;
    wexa::Button* buttonInviteOk = nullptr;
    wexa::Button* buttonReceive = nullptr;

    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
    void onCreate() override;

    void setData(int32_t inviteId);
    void on_click_buttonInvite();
    void on_click_buttonReceive();
    void on_click_buttonInviteOk();
};
