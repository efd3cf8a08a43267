// QKSideBarIcon: the side bar's small icon, a toolkit fragment with one sprite placed
// in screen pixels from the screen's top-left corner. Tapping it runs `onclick`.
//
// The icon's canvas stays out of the toolkit's input gate: a small icon on screen must
// not switch off the game's own UI the way a modal SDK window does.
#pragma once
#include "qksdk/UI/QKUiFragment.h"
#include "qksdk/UI/View/QKSprite.h"

#include <functional>
#include <memory>

namespace QKSDK::Base::SideBar {

class QKSideBarIcon : public UI::QKUiFragment {
public:
    using Action = std::function<void()>;
    static inline const std::string NAME = "QKSideBarIcon";

    // Built hidden; width, height, left and top in screen pixels.
    QKSideBarIcon(int width, int height, int left, int top);

    std::shared_ptr<UI::View::QKSprite> sidebarIcon;

    // The icon's one click listener; setting replaces the previous one.
    const Action& onclick() const { return onclick_; }
    void onclick(Action listener);

    bool isOnDisplay() const { return isVisible(); }
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }

private:
    Action onclick_;
};

} // namespace QKSDK::Base::SideBar
