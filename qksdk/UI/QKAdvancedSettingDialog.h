// The SDK's advanced-settings dialog: "高级设置", a list of setting links and "确定". A
// link calls the item listener with its name and the whole JSON element and leaves the
// dialog open; "确定" runs the yes listener and closes the dialog.
#pragma once
#include "platform/kestle/Json.h"
#include "qksdk/UI/QKDialogShell.h"
#include "qksdk/UI/View/QKLinearLayout.h"

#include <functional>
#include <memory>
#include <string>

namespace QKSDK::UI {

class QKAdvancedSettingDialog : public QKDialogShell {
public:
    using ItemListener = std::function<void(const std::string& name, const kestle::Json& item)>;

    // A null or non-array itemDataList leaves the list out.
    QKAdvancedSettingDialog(const kestle::Json& itemDataList, Action yesListener, ItemListener onItemClickListener);

    void Show() { SetVisible(true); }
    void AddPrivacyItem(const std::string& name, const kestle::Json& item, ItemListener action);

    const kestle::Json itemDataList;
    View::QKLinearLayout* settingListLayout() const { return settingListLayout_.get(); }
    const std::vector<std::shared_ptr<View::QKButton>>& linkButtons() const { return links_; }

    static inline const std::string TITLE = "高级设置";

private:
    std::shared_ptr<Action> yesListener_ = std::make_shared<Action>();
    std::shared_ptr<ItemListener> onItemClickListener_;
    std::shared_ptr<View::QKLinearLayout> settingListLayout_;
    std::vector<std::shared_ptr<View::QKButton>> links_;
};

} // namespace QKSDK::UI
