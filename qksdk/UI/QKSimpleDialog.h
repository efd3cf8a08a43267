// The SDK's one-button message dialog.
//
//   auto d = QKSimpleDialog::ShowDialog("提示", "数据已清除", "确定", [] { ... });
//
// The dialog is on screen from construction; its button runs the listener (when set)
// and closes it. Tests press it by caption: QKUiDriver::PressButton("确定").
#pragma once
#include "qksdk/UI/QKDialogShell.h"

#include <memory>
#include <string>

namespace QKSDK::UI {

class QKSimpleDialog : public QKDialogShell {
public:
    QKSimpleDialog(const std::string& title, const std::string& content, const std::string& btnContent)
        : QKSimpleDialog(title, content, false, btnContent) {}
    QKSimpleDialog(const std::string& title, const std::string& content, bool isLarge, const std::string& btnContent);

    // Stores the listener and shows the dialog.
    void Show(Action confirmListener);
    static std::shared_ptr<QKSimpleDialog> ShowDialog(const std::string& title, const std::string& content,
                                                      const std::string& btnContent, Action confirmListener);
    static std::shared_ptr<QKSimpleDialog> ShowDialog(const std::string& title, const std::string& content,
                                                      const std::string& btnContent, bool isLarge,
                                                      Action confirmListener);

    const std::string title, content, btnContent;
    const bool isLarge;
    View::QKTextView& contentView() const { return *contentView_; }

private:
    std::shared_ptr<Action> confirmListener_ = std::make_shared<Action>();
    std::shared_ptr<View::QKTextView> contentView_;
};

} // namespace QKSDK::UI
