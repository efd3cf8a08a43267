// QKSideBarManager: the side bar that some channels reward players for entering the
// game from. A channel module shows and hides it; nothing else in the SDK does.
//
//   QKSideBarManager::ShowSidebar(120, 120, 0, 1150, true, "示例游戏", [] { /* to the side bar */ });
//   QKSideBarManager::HideSidebar();          // the icon only; a dialog on screen stays
//
// The icon is built by the first call and keeps that geometry; its tap opens the guide
// dialog. One dialog serves every call: a later call refills it with its name, reward
// flag and jump listener instead of building one more hidden dialog each time.
// Main thread only.
#pragma once
#include "qksdk/Base/SideBar/QKSideBarDialog.h"
#include "qksdk/Base/SideBar/QKSideBarIcon.h"

#include <functional>
#include <memory>
#include <string>

namespace QKSDK::Base::SideBar {

class QKSideBarManager {
public:
    using Action = std::function<void()>;
    static inline const std::string TAG = "QKSideBarManager";

    // None until the first ShowSidebar.
    static inline std::shared_ptr<QKSideBarIcon> sideBarIcon;

    // Sizes and position in screen pixels; onJumpListener may be empty.
    static void ShowSidebar(int width, int height, int left, int top, bool bReward, const std::string& gameName,
                            Action onJumpListener);
    static void HideSidebar();
    // An icon exists and is shown.
    static bool isOnDisplay();
    // The dialog the icon opens; null before the first ShowSidebar.
    static std::shared_ptr<QKSideBarDialog> dialog();

    // Forgets the icon and the dialog (their canvases go with their engine).
    static void Reset();

private:
    static inline std::shared_ptr<QKSideBarDialog> dialog_;
};

} // namespace QKSDK::Base::SideBar
