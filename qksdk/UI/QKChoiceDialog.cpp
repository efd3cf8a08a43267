/*
 * Lays out two captioned buttons and a scrolling text in the constructor, while the click actions
 * are still empty; Show fills them in and makes the dialog visible. ShowDialog does both steps and
 * hands back the dialog.
 */
#include "qksdk/UI/QKChoiceDialog.h"

namespace QKSDK::UI {

QKChoiceDialog::QKChoiceDialog(const std::string& title_, const std::string& content_, const std::string& left,
                               const std::string& right)
    : QKDialogShell("QKChoiceDialog", title_, false), title(title_), content(content_), btnLeftContent(left),
      btnRightContent(right) {
    addButton(btnLeftContent, -160, leftListener_);
    addButton(btnRightContent, 160, rightListener_);
    auto& sv = addScrollView(static_cast<float>(panelWidth_ - 160), static_cast<float>(panelHeight_ - 320));
    sv.setLocalPosition({0, 0, 0});
    contentView_ = addBodyText(content);
    contentView_->AddContentSizeFitter();
}

// Assigns into the Action objects already passed to addButton, because swapping the pointers here
// would not reach the buttons. A second call replaces both listeners.
void QKChoiceDialog::Show(Action leftListener, Action rightListener) {
    *leftListener_ = std::move(leftListener);
    *rightListener_ = std::move(rightListener);
    SetVisible(true);
}

std::shared_ptr<QKChoiceDialog> QKChoiceDialog::ShowDialog(const std::string& title, const std::string& content,
                                                           const std::string& btnLeft, const std::string& btnRight,
                                                           Action leftListener, Action rightListener) {
    auto d = std::make_shared<QKChoiceDialog>(title, content, btnLeft, btnRight);
    d->Show(std::move(leftListener), std::move(rightListener));
    return d;
}

} // namespace QKSDK::UI
