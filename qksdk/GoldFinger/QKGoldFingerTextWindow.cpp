/*
 * Shows a list of strings page by page in a full-screen window with a button row on top. Show
 * builds the window, sets its close action and stores it in the static open_ list, which owns it
 * while it is on screen. SetContent and SwitchPage change the paging state and end in render,
 * which rebuilds the visible text from Contents, ShowCount and Page. Closing destroys just the
 * canvas; the window object is released when openWindows next prunes the list.
 */
#include "qksdk/GoldFinger/QKGoldFingerTextWindow.h"
#if HOLE_DEBUG_TOOLS

#include "platform/kestle/Json.h"
#include "platform/kestle/Log.h"
#include "qksdk/Tools/QKLog.h"
#include "qksdk/UI/QKUiManager.h"
#include "qksdk/UI/QKUiTool.h"

#include <algorithm>

namespace QKSDK::GoldFinger {

using UI::QKUiManager;

QKGoldFingerTextWindow::QKGoldFingerTextWindow(bool switchPage, const std::vector<std::string>& contents,
                                               int showCount)
    : UI::QKUiFragment(CANVAS_NAME) {
    const float W = static_cast<float>(QKUiManager::DesignWidth());
    const float H = static_cast<float>(QKUiManager::DesignHeight());
    const bool landscape = UI::QKUiTool::IsLandscape();
    // The close button spans the full width only in portrait without paging; otherwise each button
    // takes a third. With a 1080 x 1920 portrait design size and paging, buttons are 360 x 108 at
    // x 0, 360 and 720, and the scroll view below is 1812 high.
    const float bw = landscape || switchPage ? W / 3 : W;
    const float bh = landscape ? H / 10 : W / 10;

    group_ = QKUiManager::CreateFullScreenPanel("QKGoldFingerTextWindow");
    group_->setParent(canvasObject());
    group_->setColor(kestle::Color::white());

    auto addButton = [&](const std::string& caption, float x, std::function<void()> fn) {
        auto b = QKUiManager::CreateButton(caption, bw, bh, QKUiManager::COMMON_THEME_COLOR_BUTTON_GREEN_RGBA);
        b->setParent(*group_);
        b->setAnchorMin({0, 1});
        b->setAnchorMax({0, 1});
        b->setPivot({0, 1});
        b->setContentColor(kestle::Color::white());
        b->transform().setAnchoredPosition({x, 0});
        b->setClickListener(std::move(fn));
        buttons_.push_back(b);
    };
    // The lambda copies the OnClose pointer, not the action behind it, so an action set after
    // construction is still the one that runs. It does not capture this, so it needs nothing from
    // the window object once the canvas is gone.
    addButton("关闭", 0, [canvas = canvasObject_, onClose = OnClose] {
        if (!canvas) return;
        DestroyCanvas(canvas);
        if (onClose && *onClose) (*onClose)();
    });
    if (switchPage) {
        addButton("上一页", W / 3, [this] { SwitchPage(false); });
        addButton("下一页", 2 * W / 3, [this] { SwitchPage(true); });
    }

    scroll_ = std::make_shared<UI::View::QKScrollView>(UI::View::QKAbstractView::VERTICAL);
    scroll_->setParent(*group_);
    scroll_->setAnchorMin({0, 1});
    scroll_->setAnchorMax({0, 1});
    scroll_->setPivot({0, 1});
    scroll_->setSizeDelta({W, H - bh});
    scroll_->transform().setAnchoredPosition({0, -bh});
    scroll_->setChildControlHeight(true);
    contentView_ = std::make_shared<UI::View::QKTextView>();
    contentView_->setTextAlignment(kestle::TextAnchor::MiddleLeft);
    contentView_->setFontSize(32);
    contentView_->setWidth(W);
    contentView_->AddContentSizeFitter();
    scroll_->AddItem(*contentView_);
    // Must come after contentView_ is created: render skips a null view, so an earlier call would
    // leave the window blank.
    SetContent(contents, showCount);
}

std::shared_ptr<QKGoldFingerTextWindow> QKGoldFingerTextWindow::Show(const std::string& content, Action onClose) {
    return Show(false, {content}, 1, std::move(onClose));
}

std::shared_ptr<QKGoldFingerTextWindow> QKGoldFingerTextWindow::Show(bool switchPage,
                                                                     const std::vector<std::string>& contents,
                                                                     int showCount, Action onClose) {
    // Both logs get the entries of all pages, not just the page shown first.
    const std::string json = kestle::Json(contents).dump();
    Tools::QKLog::logInfo(TAG, "Show:" + json);
    kestle::Log::info("TextWindow:Show:" + json);
    auto w = std::make_shared<QKGoldFingerTextWindow>(switchPage, contents, showCount);
    w->SetOnCloseListener(std::move(onClose));
    w->SetVisible(true);
    // Its paging buttons call it back: it stays alive as long as its canvas.
    auto keep = openWindows();
    keep.push_back(w);
    open_ = std::move(keep);
    return w;
}

std::vector<std::shared_ptr<QKGoldFingerTextWindow>> QKGoldFingerTextWindow::openWindows() {
    // A window whose canvas is gone is dropped here. The caller gets a copy of the list, so
    // windows opened or pruned later do not disturb a loop over it.
    std::erase_if(open_, [](const auto& w) { return !w->canvasObject() || w->canvasObject()->isDestroyed(); });
    return open_;
}

void QKGoldFingerTextWindow::closeAllForTests() {
    for (auto& w : open_) w->Destroy();
    open_.clear();
}

void QKGoldFingerTextWindow::SetContent(const std::vector<std::string>& contents, int showCount) {
    // The outer max wins for an empty list: min gives 0, max makes it 1, so pageCount never
    // divides by the 0 of an empty list. Five entries with showCount 10 give 5.
    ShowCount = std::max(1, std::min(static_cast<int>(contents.size()), showCount));
    Contents = contents;
    render();
}

int QKGoldFingerTextWindow::pageCount() const {
    const int n = static_cast<int>(Contents.size());
    // Rounds up: 25 entries at 10 a page give (25 + 9) / 10 = 3 pages, and no entries give 0.
    return (n + ShowCount - 1) / ShowCount;
}

void QKGoldFingerTextWindow::SwitchPage(bool next) {
    if (next) {
        // Page counts from 0, so with 3 pages it stops at 2. With 0 pages the test also holds and
        // Page stays put.
        if (Page + 1 >= pageCount()) return;
        ++Page;
    } else {
        if (Page <= 0) return;
        --Page;
    }
    render();
}

std::string QKGoldFingerTextWindow::text() const { return contentView_ ? contentView_->content() : std::string(); }

void QKGoldFingerTextWindow::render() {
    std::string s;
    // Page 2 at 10 a page starts at entry 20; with 25 entries the loop ends after entry 24, so a
    // last page may be short.
    const size_t from = static_cast<size_t>(ShowCount) * static_cast<size_t>(Page);
    for (size_t i = from; i < Contents.size() && i < from + static_cast<size_t>(ShowCount); ++i) s += Contents[i];
    if (contentView_) contentView_->setContent(s);
}

} // namespace QKSDK::GoldFinger
#endif
