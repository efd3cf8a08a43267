/*
 * Builds the common frame of the SDK dialogs and the parts that go inside it. The constructor
 * hangs background, panel and title under the canvas made by the base class, and derived
 * constructors then add buttons, a scroll view and its contents. addBodyText and addLinkList use
 * scrollView_ without a test, so addScrollView has to run before them. A pressed dialog button
 * runs its slot through runLogged and then destroys the canvas, working from captured values and
 * not from the dialog object.
 */
#include "qksdk/UI/QKDialogShell.h"

#include "qksdk/Tools/QKLog.h"
#include "qksdk/UI/QKUiManager.h"
#include "qksdk/UI/QKUiTool.h"

#include <exception>

namespace QKSDK::UI {

QKDialogShell::QKDialogShell(const std::string& canvasName, const std::string& title, bool large)
    : QKUiFragment(canvasName) {
    const int S = QKUiManager::D_SHORT_EDGE_WIDTH;
    const int W = QKUiManager::DesignWidth(), H = QKUiManager::DesignHeight();
    panelWidth_ = (S / 5) * 4;
    // The large flag counts only outside landscape; in landscape a large dialog gets the same
    // height as a small one.
    panelHeight_ = large && !QKUiTool::IsLandscape() ? (H / 5) * 4 : (S / 5) * 3;

    background_ = std::make_shared<View::QKViewGroup>();
    background_->setParent(canvasObject());
    background_->setColor(QKUiManager::COMMON_THEME_COLOR_BACKGROUD_TRANSLUCENT_RGBA);
    background_->setAnchorMin({0.5f, 0.5f});
    background_->setAnchorMax({0.5f, 0.5f});
    background_->setPivot({0.5f, 0.5f});
    background_->setSizeDelta({static_cast<float>(W), static_cast<float>(H)});

    panel_ = std::make_shared<View::QKViewGroup>();
    panel_->setParent(*background_);
    panel_->setAnchorMin({0.5f, 0.5f});
    panel_->setAnchorMax({0.5f, 0.5f});
    panel_->setPivot({0.5f, 0.5f});
    panel_->setColor(kestle::Color::white());
    panel_->setSizeDelta({static_cast<float>(panelWidth_), static_cast<float>(panelHeight_)});

    title_ = std::make_shared<View::QKTextView>();
    title_->setParent(*panel_);
    title_->setPivot({0.5f, 0.5f});
    title_->setFontSize(44);
    title_->setSizeDelta({static_cast<float>(panelWidth_ - 160), 80});
    // For the 648-high panel this is 324 - 80 = 244 above the centre, and addButton uses the same
    // distance below it, -244. The title is 864 - 160 = 704 wide.
    title_->setLocalPosition({0, static_cast<float>(panelHeight_ / 2 - 80), 0});
    title_->setContent(title);
}

View::QKButton& QKDialogShell::addButton(const std::string& caption, float x, std::shared_ptr<Action> slot) {
    auto b = std::make_shared<View::QKButton>();
    b->setParent(*panel_);
    b->setPivot({0.5f, 0.5f});
    b->setContent(caption);
    b->setContentColor(kestle::Color::white());
    b->setColor(QKUiManager::COMMON_THEME_COLOR_BUTTON_GREEN_RGBA);
    b->setSizeDelta({200, 80});
    b->setLocalPosition({x, static_cast<float>(-(panelHeight_ / 2 - 80)), 0});
    // The name is copied while the button is built, so the log tag does not depend on the canvas
    // at press time.
    std::string tag = canvasObject() ? canvasObject()->name() : QKUiManager::TAG;
    b->setClickListener([canvas = canvasObject_, slot = std::move(slot), tag] {
        // A second press before the canvas is unlinked finds it destroyed.
        if (!canvas) return;
        // The slot is read when the button is pressed, so the listener stored last is the one that
        // runs. An empty slot just closes the dialog.
        if (slot && *slot) runLogged(tag, *slot);
        // If the action has already dismissed the dialog, the handle is empty and DestroyCanvas
        // returns at once.
        DestroyCanvas(canvas);
    });
    buttons_.push_back(b);
    return *b;
}

View::QKScrollView& QKDialogShell::addScrollView(float width, float height) {
    scrollView_ = std::make_shared<View::QKScrollView>(View::QKAbstractView::VERTICAL);
    scrollView_->setParent(*panel_);
    scrollView_->setChildControlHeight(true);
    scrollView_->setSizeDelta({width, height});
    return *scrollView_;
}

std::shared_ptr<View::QKTextView> QKDialogShell::addBodyText(const std::string& content) {
    auto t = std::make_shared<View::QKTextView>();
    t->setContent(content);
    t->setSizeDelta(scrollView_->sizeDelta());
    t->setTextAlignment(kestle::TextAnchor::MiddleLeft);
    t->setPivot({0.5f, 1});
    scrollView_->AddItem(*t);
    // Set after AddItem, because a local position counts from the parent, which is then the scroll
    // view's content.
    t->setLocalPosition({0, 0, 0});
    return t;
}

std::shared_ptr<View::QKLinearLayout> QKDialogShell::addLinkList(std::size_t n) {
    auto list = std::make_shared<View::QKLinearLayout>(View::QKAbstractView::VERTICAL);
    // Each link takes the 50 units that makeLinkButton gives a button, so three links make a list
    // 150 high.
    float w = scrollView_->width(), h = static_cast<float>(n) * 50;
    list->setAnchorMin({0.5f, 1});
    list->setAnchorMax({0.5f, 1});
    list->setPivot({0.5f, 1});
    list->setSizeDelta({w, h});
    list->setLocalPosition({0, 0, 0});
    // The scroll view controls the heights of its children, so the list states its height as a
    // preferred size as well as a size delta.
    if (auto* e = list->AddComponent<kestle::ui::LayoutElement>()) {
        e->preferredHeight = h;
        e->preferredWidth = w;
    }
    scrollView_->AddItem(*list);
    return list;
}

std::shared_ptr<View::QKButton> QKDialogShell::makeLinkButton(View::QKAbstractView& list, const std::string& name,
                                                              float width, std::function<void()> onClick) {
    auto b = std::make_shared<View::QKButton>();
    b->setParent(list);
    b->setTextAlignment(kestle::TextAnchor::MiddleLeft);
    b->setPivot({0.5f, 0.5f});
    b->setSizeDelta({width, 50});
    b->setContent(name);
    b->setFontSize(36);
    b->setContentColor(kestle::Color(0.58f, 0.77f, 1, 1));
    // The button's ground is white like the panel, so only the light blue caption stands out.
    b->setColor(kestle::Color::white());
    // The listener is set as given, with no DestroyCanvas after it as in addButton.
    b->setClickListener(std::move(onClick));
    return b;
}

// Catching the throw here is what lets the button's listener carry on to DestroyCanvas.
void QKDialogShell::runLogged(const std::string& tag, const Action& action) {
    try {
        action();
    } catch (const std::exception& e) {
        Tools::QKLog::logError(tag, std::string("listener threw: ") + e.what());
    } catch (...) {
        Tools::QKLog::logError(tag, "listener threw");
    }
}

} // namespace QKSDK::UI
