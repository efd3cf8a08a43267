/*
 * Builds a consent dialog whose body is an introduction, a column of policy links and a closing
 * note. Both public constructors first delegate to the private one, then fill the shared listener
 * slots, add their buttons and call buildBody. Links come from AddPrivacyItem, both for the
 * entries of the list and for those added later.
 */
#include "qksdk/UI/QKPrivacyDialog.h"

#include "qksdk/Tools/QKTools.h"

namespace QKSDK::UI {

namespace {
// Differs from the shell's addBodyText in aligning to the upper left and leaving the pivot alone.
std::shared_ptr<View::QKTextView> addText(View::QKScrollView& sv, const std::string& content) {
    auto t = std::make_shared<View::QKTextView>();
    t->setContent(content);
    t->setSizeDelta(sv.sizeDelta());
    t->setTextAlignment(kestle::TextAnchor::UpperLeft);
    sv.AddItem(*t);
    t->setLocalPosition({0, 0, 0});
    return t;
}
} // namespace

// Runs before the bodies of the public constructors, so the panel and the empty listener slots
// exist when they are used there.
QKPrivacyDialog::QKPrivacyDialog(int type_, const kestle::Json& list, ItemListener onItemClickListener)
    : QKDialogShell("QKPrivacyDialog", TITLE, false), type(type_), privacyList(list),
      onItemClickListener_(std::make_shared<ItemListener>(std::move(onItemClickListener))) {}

QKPrivacyDialog::QKPrivacyDialog(const kestle::Json& list, Action yesListener, ItemListener onItemClickListener)
    : QKPrivacyDialog(TYPE_ONE, list, std::move(onItemClickListener)) {
    *yesListener_ = std::move(yesListener);
    addButton("确定", -160, yesListener_);
    buildBody();
}

QKPrivacyDialog::QKPrivacyDialog(const kestle::Json& list, Action leftListener, Action rightListener,
                                 ItemListener onItemClickListener)
    : QKPrivacyDialog(TYPE_TWO, list, std::move(onItemClickListener)) {
    *leftListener_ = std::move(leftListener);
    *rightListener_ = std::move(rightListener);
    // At 200 wide, the two buttons cover -260 to -60 and 60 to 260, which leaves a gap of 120
    // between them.
    addButton("拒绝", -160, leftListener_);
    addButton("同意", 160, rightListener_);
    buildBody();
}

void QKPrivacyDialog::buildBody() {
    // With the 864 x 648 panel the body is 624 x 328.
    auto& sv = addScrollView(static_cast<float>(panelWidth_ - 240), static_cast<float>(panelHeight_ - 320));
    sv.setAnchorMin({0.5f, 0.5f});
    sv.setAnchorMax({0.5f, 0.5f});
    bodyViews_.push_back(addText(sv, INTRO));
    // An empty array still creates the column, with height 0, so AddPrivacyItem works afterwards;
    // without an array there is no column and it returns early.
    if (privacyList.is_array()) {
        privacyListLayout_ = addLinkList(privacyList.size());
        for (const auto& item : privacyList)
            AddPrivacyItem(Tools::QKTools::getStringValue(item, "name", ""), Tools::QKTools::getStringValue(item, "content", ""),
                           Tools::QKTools::getStringValue(item, "url", ""), nullptr);
    }
    auto outro = addText(sv, OUTRO);
    outro->AddContentSizeFitter();
    bodyViews_.push_back(outro);
}

void QKPrivacyDialog::AddPrivacyItem(const std::string& name, const std::string& content, const std::string& url,
                                     ItemListener action) {
    if (!privacyListLayout_) return;
    // Links built from the list call the dialog's item listener; added ones their own.
    auto listener = action ? std::make_shared<ItemListener>(std::move(action)) : onItemClickListener_;
    // The texts and the listener are captured by value, so a link still works when the dialog
    // object has been dropped and its canvas is on screen.
    links_.push_back(makeLinkButton(*privacyListLayout_, name, privacyListLayout_->width(), [listener, name, content, url] {
        if (listener && *listener) (*listener)(name, content, url);
    }));
}

} // namespace QKSDK::UI
