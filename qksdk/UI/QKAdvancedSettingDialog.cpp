/*
 * Builds the dialog from a JSON array: each element becomes a link button labelled with its
 * "name". The constructor creates the list layout before it adds items, since AddPrivacyItem does
 * nothing without one.
 */
#include "qksdk/UI/QKAdvancedSettingDialog.h"

#include "qksdk/Tools/QKTools.h"

namespace QKSDK::UI {

QKAdvancedSettingDialog::QKAdvancedSettingDialog(const kestle::Json& list, Action yesListener,
                                                 ItemListener onItemClickListener)
    : QKDialogShell("QKAdvancedSettingDialog", TITLE, false), itemDataList(list),
      onItemClickListener_(std::make_shared<ItemListener>(std::move(onItemClickListener))) {
    *yesListener_ = std::move(yesListener);
    addButton("确定", 0, yesListener_);
    auto& sv = addScrollView(static_cast<float>(panelWidth_ - 240), static_cast<float>(panelHeight_ - 320));
    sv.setAnchorMin({0.5f, 0.5f});
    sv.setAnchorMax({0.5f, 0.5f});
    if (itemDataList.is_array()) {
        settingListLayout_ = addLinkList(itemDataList.size());
        for (const auto& item : itemDataList) AddPrivacyItem(Tools::QKTools::getStringValue(item, "name", ""), item, nullptr);
    }
}

void QKAdvancedSettingDialog::AddPrivacyItem(const std::string& name, const kestle::Json& item, ItemListener action) {
    if (!settingListLayout_) return;
    // A null action, as the constructor passes, falls back to the dialog-wide listener; any other
    // action serves this link alone.
    auto listener = action ? std::make_shared<ItemListener>(std::move(action)) : onItemClickListener_;
    // The click handler owns copies of the name and element, so it does not depend on the caller's
    // objects.
    links_.push_back(makeLinkButton(*settingListLayout_, name, settingListLayout_->width(), [listener, name, item] {
        if (listener && *listener) (*listener)(name, item);
    }));
}

} // namespace QKSDK::UI
