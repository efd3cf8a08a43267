// The side bar's pictures, built-in resources loaded by name. A picture description
// gives its size in pixels; a missing or broken one is logged and stands in as a
// 1 x 1 picture, so the layout keeps its proportions' arithmetic finite.
#pragma once
#include "platform/kestle/ui/Graphic.h"

#include <memory>
#include <string>

namespace QKSDK::Base::SideBar {

struct QKSideBarPictures {
    static inline const std::string ICON = "_qksdk_ui/sidebar/qk_sidebar_icon";
    static inline const std::string DIALOG_BG = "_qksdk_ui/sidebar/qk_sidebar_dialog_bg";
    static inline const std::string GAME_ICON = "_qksdk_ui/sidebar/qk_sidebar_game_icon";
    static inline const std::string ENTER_BUTTON = "_qksdk_ui/sidebar/qk_sidebar_enterButton";
    static inline const std::string CLOSE = "_qksdk_ui/sidebar/qk_sidebar_close";
    static inline const std::string STEP = "_qksdk_ui/sidebar/qk_sidebar_step3";
    static inline const std::string REWARD_ICON = "_qksdk_ui/sidebar/qk_sidebar_reward_icon";

    // The picture under "Assets/Resources/"; never null.
    static std::shared_ptr<kestle::ui::Sprite> Load(const std::string& name);
};

} // namespace QKSDK::Base::SideBar
