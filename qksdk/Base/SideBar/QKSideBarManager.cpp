/*
 * Keeps one icon and one dialog in static pointers and joins them: a tap on the icon shows the
 * dialog, and the dialog's enter listener runs the caller's jump. ShowSidebar reuses each of the
 * two while its canvas lives and builds it anew otherwise.
 */
#include "qksdk/Base/SideBar/QKSideBarManager.h"

#include "qksdk/Tools/QKLog.h"

namespace QKSDK::Base::SideBar {

namespace {
// A fragment whose canvas is gone (a finished engine run, a closed dialog) counts as none.
template <class T> bool alive(const std::shared_ptr<T>& f) { return f && f->canvasObject(); }
} // namespace

void QKSideBarManager::ShowSidebar(int width, int height, int left, int top, bool bReward, const std::string& gameName,
                                   Action onJumpListener) {
    // A bad size is only logged; the call goes on.
    if (width <= 0 || height <= 0)
        Tools::QKLog::logWarning(TAG, "icon size " + std::to_string(width) + " x " + std::to_string(height) +
                                          " is not positive; the icon cannot be tapped");
    if (alive(dialog_)) dialog_->Refill(bReward, gameName);
    else dialog_ = std::make_shared<QKSideBarDialog>(bReward, gameName);
    // The wrapper gives the dialog a callable listener even when the caller passed an empty one.
    dialog_->onEnterListener([jump = std::move(onJumpListener)] {
        if (jump) jump();
    });

    if (!alive(sideBarIcon)) sideBarIcon = std::make_shared<QKSideBarIcon>(width, height, left, top);
    // Set on each call because the dialog may just have been rebuilt. The weak pointer keeps the
    // icon from owning the dialog, so a tap after Reset finds nothing to show.
    sideBarIcon->onclick([dialog = std::weak_ptr<QKSideBarDialog>(dialog_)] {
        if (auto d = dialog.lock()) d->Show();
    });
    sideBarIcon->Show();
}

void QKSideBarManager::HideSidebar() {
    if (alive(sideBarIcon)) sideBarIcon->Hide();
}

bool QKSideBarManager::isOnDisplay() { return alive(sideBarIcon) && sideBarIcon->isOnDisplay(); }

std::shared_ptr<QKSideBarDialog> QKSideBarManager::dialog() { return dialog_; }

void QKSideBarManager::Reset() {
    sideBarIcon.reset();
    dialog_.reset();
}

} // namespace QKSDK::Base::SideBar
