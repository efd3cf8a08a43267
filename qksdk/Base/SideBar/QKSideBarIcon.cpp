/*
 * Places one picture on a hidden fragment and keeps at most one click listener on it. The
 * constructor fixes size and place; later calls change only the listener and the visibility.
 */
#include "qksdk/Base/SideBar/QKSideBarIcon.h"

#include "platform/kestle/Application.h"
#include "qksdk/Base/SideBar/QKSideBarPictures.h"
#include "qksdk/UI/QKUiManager.h"

namespace QKSDK::Base::SideBar {

QKSideBarIcon::QKSideBarIcon(int width, int height, int left, int top) : UI::QKUiFragment(NAME) {
    UI::QKUiManager::unregisterGameObjectWithCanvas(canvasObject());
    SetVisible(false);
    sidebarIcon = UI::QKUiManager::CreateSprite(static_cast<float>(width), static_cast<float>(height),
                                                QKSideBarPictures::Load(QKSideBarPictures::ICON));
    sidebarIcon->setParent(canvasObject());
    sidebarIcon->setAnchorMin({0, 1});
    sidebarIcon->setAnchorMax({0, 1});
    // With the pivot on the sprite's own top-left corner, the position below is that corner: on a
    // 1080 x 1920 screen, left 0 and top 1150 give x = -540 and y = 960 - 1150 = -190.
    sidebarIcon->setPivot({0, 1});
    // From the canvas centre, y upwards; the halves are whole pixels.
    sidebarIcon->setLocalPosition({static_cast<float>(left - kestle::Screen::width() / 2),
                                   static_cast<float>(kestle::Screen::height() / 2 - top), 0});
}

void QKSideBarIcon::onclick(Action listener) {
    // Cleared first so that a tap cannot run the earlier listener too; an empty one leaves the
    // sprite without any.
    sidebarIcon->removeAllLisenter();
    onclick_ = std::move(listener);
    if (onclick_) sidebarIcon->setClickListener(onclick_);
}

} // namespace QKSDK::Base::SideBar
