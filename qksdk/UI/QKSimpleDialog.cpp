/*
 * Fills the dialog shell with one centred button and a scrolling message. The constructor wires
 * the button to a shared slot that is still empty, and Show puts the listener into it later.
 */
#include "qksdk/UI/QKSimpleDialog.h"

namespace QKSDK::UI {

QKSimpleDialog::QKSimpleDialog(const std::string& title_, const std::string& content_, bool isLarge_,
                               const std::string& btnContent_)
    : QKDialogShell("QKSimpleDialog", title_, isLarge_), title(title_), content(content_), btnContent(btnContent_),
      isLarge(isLarge_) {
    addButton(btnContent, 0, confirmListener_);
    // On the 864 x 648 panel the body is 704 x 328.
    auto& sv = addScrollView(static_cast<float>(panelWidth_ - 160), static_cast<float>(panelHeight_ - 320));
    sv.setLocalPosition({0, 0, 0});
    contentView_ = addBodyText(content);
}

// A later Show replaces the listener of an earlier one, and an empty listener leaves a button that
// only closes the dialog.
void QKSimpleDialog::Show(Action confirmListener) {
    *confirmListener_ = std::move(confirmListener);
    SetVisible(true);
}

std::shared_ptr<QKSimpleDialog> QKSimpleDialog::ShowDialog(const std::string& title, const std::string& content,
                                                           const std::string& btnContent, Action confirmListener) {
    return ShowDialog(title, content, btnContent, false, std::move(confirmListener));
}

std::shared_ptr<QKSimpleDialog> QKSimpleDialog::ShowDialog(const std::string& title, const std::string& content,
                                                           const std::string& btnContent, bool isLarge,
                                                           Action confirmListener) {
    // The canvas is created here, before the listener is stored; Show then fills the slot that the
    // button already holds.
    auto d = std::make_shared<QKSimpleDialog>(title, content, isLarge, btnContent);
    d->Show(std::move(confirmListener));
    return d;
}

} // namespace QKSDK::UI
