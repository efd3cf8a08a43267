// The reward cross-promotion list ("有奖互推"): other games of the jump type "reward",
// each with its icon and, until claimed, the reward for trying it. Tapping a game jumps
// there and closes the list. The list is filled from the first non-empty answer of the
// channel only; later answers (asked again after a jump reward) leave it as it is.
//
// Opened by the main game panel by name ("PanelTryToPlay"), without context.
#pragma once
#include "framework/view/PanelBase.h"
#include "services/sdk/SdkStruct.h"

#include <string>
#include <vector>

namespace wexa {
class Button;
class List;
class Node;
} // namespace wexa

class PanelTryToPlay : public PanelBase {
public:
    static constexpr const char* PANEL_CLASS = "PanelTryToPlay";

    PanelTryToPlay();

    std::string JUMP_TYPE = "reward";
    std::vector<SdkStruct::JumpInfoData> datas;
    wexa::List* list = nullptr;
    wexa::Button* button_close = nullptr;

    std::string PANEL_NAME() override { return "有奖互推"; }
    std::string getSourceName() override { return "ui://channel/PanelTryToPlay"; }
    void getExportNodeNames() override;
    void onLoaded() override;

    void onMsgOpenJumpResult(const SdkStruct::R_openJumpGame& reply);
    void fillData(std::vector<SdkStruct::JumpInfoData> datas);
    void onMsgJumpGameRewardResult();
    void onClickItem(wexa::Node& entry);
    void on_click_button_close();

    static void registerOpener();

private:
    bool itemClickAttached_ = false;
};
