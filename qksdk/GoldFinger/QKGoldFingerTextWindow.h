// QKGoldFingerTextWindow: the debug panel's paged text window for logs and dumps, on
// its own SDK canvas "QKGoldFingerTextWindow". A close button ("关闭"), with paging
// also "上一页" and "下一页", over a scroll view with one text: the entries of the
// current page joined without separator.
//
//   QKGoldFingerTextWindow::Show(true, lines, 10, [] { ... });   // 10 entries a page
//   QKGoldFingerTextWindow::Show("one text", nullptr);
//
// Close destroys the window, then runs OnClose. Developer builds only.
#pragma once
#if HOLE_DEBUG_TOOLS
#include "qksdk/UI/QKUiFragment.h"
#include "qksdk/UI/View/QKButton.h"
#include "qksdk/UI/View/QKScrollView.h"
#include "qksdk/UI/View/QKTextView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QKSDK::GoldFinger {

class QKGoldFingerTextWindow : public UI::QKUiFragment {
public:
    using Action = std::function<void()>;
    static inline const std::string TAG = "TextWindow";
    static inline const std::string CANVAS_NAME = "QKGoldFingerTextWindow";

    QKGoldFingerTextWindow(bool switchPage, const std::vector<std::string>& contents, int showCount);

    static std::shared_ptr<QKGoldFingerTextWindow> Show(const std::string& content, Action onClose);
    static std::shared_ptr<QKGoldFingerTextWindow> Show(bool switchPage, const std::vector<std::string>& contents,
                                                        int showCount, Action onClose);

    void SetContent(const std::vector<std::string>& contents, int showCount);
    void SwitchPage(bool next);
    void SetOnCloseListener(Action onClose) { *OnClose = std::move(onClose); }
    void SetPageSwitchDisplay(bool) {}
    int pageCount() const;
    std::string text() const;
    // The windows on screen, oldest first (kept alive by Show until closed).
    static std::vector<std::shared_ptr<QKGoldFingerTextWindow>> openWindows();
    static void closeAllForTests();

    std::shared_ptr<Action> OnClose = std::make_shared<Action>();
    std::vector<std::string> Contents;
    int ShowCount = 10;
    int Page = 0;

private:
    static inline std::vector<std::shared_ptr<QKGoldFingerTextWindow>> open_;
    void render();
    std::shared_ptr<UI::View::QKViewGroup> group_;
    std::vector<std::shared_ptr<UI::View::QKButton>> buttons_;
    std::shared_ptr<UI::View::QKScrollView> scroll_;
    std::shared_ptr<UI::View::QKTextView> contentView_;
};

} // namespace QKSDK::GoldFinger
#endif
