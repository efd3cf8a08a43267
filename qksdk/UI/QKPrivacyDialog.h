// The SDK's privacy-consent dialog: "隐私政策", an introduction, a list of policy links
// and a closing note, with one button ("确定", TYPE_ONE) or two ("拒绝" / "同意",
// TYPE_TWO). A link calls the item listener with the policy's name, content and url and
// leaves the dialog open; a button runs its listener and closes the dialog.
#pragma once
#include "platform/kestle/Json.h"
#include "qksdk/UI/QKDialogShell.h"
#include "qksdk/UI/View/QKLinearLayout.h"

#include <functional>
#include <memory>
#include <string>

namespace QKSDK::UI {

class QKPrivacyDialog : public QKDialogShell {
public:
    static constexpr int TYPE_ONE = 0;
    static constexpr int TYPE_TWO = 2;
    using ItemListener = std::function<void(const std::string& name, const std::string& content, const std::string& url)>;

    // A null or non-array privacyList leaves the link list out.
    QKPrivacyDialog(const kestle::Json& privacyList, Action yesListener, ItemListener onItemClickListener);
    QKPrivacyDialog(const kestle::Json& privacyList, Action leftListener, Action rightListener,
                    ItemListener onItemClickListener);

    void Show() { SetVisible(true); }
    // One more link button at the end of the list (only on a dialog built with a list).
    void AddPrivacyItem(const std::string& name, const std::string& content, const std::string& url, ItemListener action);

    const int type;
    const kestle::Json privacyList;
    View::QKLinearLayout* privacyListLayout() const { return privacyListLayout_.get(); }
    const std::vector<std::shared_ptr<View::QKButton>>& linkButtons() const { return links_; }

    static inline const std::string TITLE = "隐私政策";
    static inline const std::string INTRO = "感谢您使用本游戏。您使用本游戏前应当阅读并同意：";
    static inline const std::string OUTRO =
        "如您拒绝，将无法进入游戏。\n点击“同意”即表示您已阅读完毕并同意上述政策和协议中的全部内容。如您拒绝，将无法进入游戏。";

private:
    QKPrivacyDialog(int type, const kestle::Json& privacyList, ItemListener onItemClickListener);
    void buildBody();
    std::shared_ptr<Action> yesListener_ = std::make_shared<Action>();
    std::shared_ptr<Action> leftListener_ = std::make_shared<Action>();
    std::shared_ptr<Action> rightListener_ = std::make_shared<Action>();
    std::shared_ptr<ItemListener> onItemClickListener_;
    std::shared_ptr<View::QKLinearLayout> privacyListLayout_;
    std::vector<std::shared_ptr<View::QKButton>> links_;
};

} // namespace QKSDK::UI
