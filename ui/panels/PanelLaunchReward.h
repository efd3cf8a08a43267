// The side-bar reward: entering the game from the channel app's side bar pays the skin
// 603 once. Until the channel reports such an entry in this run (or once the skin was
// paid) the button sends the player to the side bar and the panel stays open; after the
// report it pays the skin and closes. The title artwork follows the channel's game name.
//
// Opened by the main game panel by name ("PanelLaunchReward"), without context.
#pragma once
#include "framework/view/PanelBase.h"

#include <array>
#include <string>

namespace wexa {
class Button;
class Image;
class Loader;
} // namespace wexa

class PanelLaunchReward : public PanelBase {
public:
    static constexpr const char* PANEL_CLASS = "PanelLaunchReward";
    static constexpr int TITLE_COUNT = 11;

    std::string rewardSkinId = "603";
    // imageGameName01 .. imageGameName11 at 0 .. 10.
    std::array<wexa::Image*, TITLE_COUNT> imageGameName{};
    wexa::Loader* nodeReward = nullptr;
    wexa::Button* button = nullptr;
    wexa::Button* buttonClose = nullptr;

    std::string PANEL_NAME() override { return "侧拉栏"; }
    std::string getSourceName() override { return "ui://channel/PanelLaunchReward"; }
    void getExportNodeNames() override;
    void onLoaded() override;

    void refreshButtton();
    void initReward();
    void onMsgSdkLaunchRewardResult();
    void on_click_button();
    void on_click_buttonClose();

    // Whether the button leads to the side bar (else it pays the skin).
    static bool leadsToSideBar();
    // The title artwork (0 .. 10) of a channel game name, or -1.
    static int titleIndexOf(const std::string& gameName);
    static void registerOpener();

private:
    void showTitle();
};
