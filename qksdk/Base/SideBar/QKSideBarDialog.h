// QKSideBarDialog: the side bar's guide, a toolkit fragment built hidden. Over a
// translucent full-screen background ("backgound") sits the dialog picture, 1080
// design units high (648 in landscape) and as wide as the picture's proportions give;
// on it the game's icon and name, the enter button below the picture, the close button
// at its top-right, and for a reward a step picture and the reward icon.
//
//   auto dialog = std::make_shared<QKSideBarDialog>(true, "示例游戏");
//   dialog->onEnterListener([] { /* send the player to the channel's side bar */ });
//   dialog->Show();     // enter: the listener runs, the dialog stays; close: hidden
//
// Views are named after their part ("gameIcon", "gameName", "enterButton",
// "closeButton", "stepPicture", "rewardIcon"). Refill lets one dialog serve later calls with another name or reward flag.
#pragma once
#include "platform/kestle/ui/Graphic.h"
#include "qksdk/UI/QKUiFragment.h"
#include "qksdk/UI/View/QKSprite.h"
#include "qksdk/UI/View/QKTextView.h"
#include "qksdk/UI/View/QKViewGroup.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace QKSDK::Base::SideBar {

class QKSideBarDialog : public UI::QKUiFragment {
public:
    using Action = std::function<void()>;
    static inline const std::string NAME = "QKSideBarDialog";
    static constexpr size_t NAME_MAX_CHARS = 6;

    QKSideBarDialog(bool bReward, const std::string& gameName);

    // Called by the enter button.
    const Action& onEnterListener() const { return *enterListener_; }
    void onEnterListener(Action listener) { *enterListener_ = std::move(listener); }

    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Destroys the dialog's canvas.
    void Close() { Destroy(); }

    // Shows another game name and adds or hides the reward pictures.
    void Refill(bool bReward, const std::string& gameName);
    bool bReward() const { return bReward_; }

    // A name of more than six characters: its first five and "...".
    static std::string ShortName(const std::string& gameName);

    // Dialog picture size in design units.
    int panelWidth() const { return W_; }
    int panelHeight() const { return H_; }

    std::shared_ptr<UI::View::QKViewGroup> background, panel;
    std::shared_ptr<UI::View::QKSprite> gameIcon, enterButton, closeButton;
    std::shared_ptr<UI::View::QKTextView> gameNameText;
    // Built with the first reward; null until then.
    std::shared_ptr<UI::View::QKSprite> stepPicture, rewardIcon;

private:
    void buildRewardViews();
    std::shared_ptr<UI::View::QKSprite> addPicture(const std::string& name, std::shared_ptr<kestle::ui::Sprite> picture,
                                                   int width, int height, float x, float y);

    std::shared_ptr<Action> enterListener_ = std::make_shared<Action>();
    bool bReward_ = false;
    int W_ = 0, H_ = 0;
};

} // namespace QKSDK::Base::SideBar
