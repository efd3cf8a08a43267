// The SDK's two-button choice dialog.
//
//   QKChoiceDialog::ShowDialog("广告模拟", "请求advId:1", "成功", "失败", onLeft, onRight);
//
// The left button sits at x -160, the right at 160; each runs its listener (when set)
// and closes the dialog. Tests press one by caption: QKUiDriver::PressButton("成功").
#pragma once
#include "qksdk/UI/QKDialogShell.h"

#include <memory>
#include <string>

namespace QKSDK::UI {

class QKChoiceDialog : public QKDialogShell {
public:
    QKChoiceDialog(const std::string& title, const std::string& content, const std::string& btnLeftContent,
                   const std::string& btnRightContent);

    // Stores both listeners and shows the dialog.
    void Show(Action leftListener, Action rightListener);
    static std::shared_ptr<QKChoiceDialog> ShowDialog(const std::string& title, const std::string& content,
                                                      const std::string& btnLeft, const std::string& btnRight,
                                                      Action leftListener, Action rightListener);

    const std::string title, content, btnLeftContent, btnRightContent;
    View::QKTextView& contentView() const { return *contentView_; }

private:
    std::shared_ptr<Action> leftListener_ = std::make_shared<Action>();
    std::shared_ptr<Action> rightListener_ = std::make_shared<Action>();
    std::shared_ptr<View::QKTextView> contentView_;
};

} // namespace QKSDK::UI
