// The invitation goals of invite_reward_db by increasing id, one CustomInviteRewardItem
// each. The count of players invited comes from the channel's share query, asked for on
// opening; the list refills when its answer is stored and when a reward was received.
//
// Opened by the main game panel by name ("PanelInviteReward"), without context.
#pragma once
#include "framework/view/PanelBase.h"

#include <string>
#include <vector>

namespace wexa {
class Button;
class List;
} // namespace wexa

class PanelInviteReward : public PanelBase {
public:
    static constexpr const char* PANEL_CLASS = "PanelInviteReward";

    wexa::List* listItems = nullptr;
    wexa::Button* buttonBack = nullptr;

    std::string PANEL_NAME() override { return "邀请有奖"; }
    std::string getSourceName() override { return "ui://channel/PanelInviteReward"; }
    void getExportNodeNames() override;
    void onLoaded() override;

    void fillData();
    void onMsgSdkQueryShareResult();
    void onMsgReceiveInviteRewardSuc();
    void on_click_buttonBack();

    // The goal ids the list shows, in order.
    static std::vector<int> listedInviteIds();
    static void registerOpener();
};
