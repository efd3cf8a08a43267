// The look the SDK's four dialogs share: a dimmed full-screen background, a white
// panel, a title, green buttons along the bottom and a scrolling body.
//
// With S = 1080 (the design short edge) and integer divisions by 5, the panel is
// (S / 5) x 4 by (S / 5) x 3 = 864 x 648 in both orientations (a large simple dialog in
// portrait is (H / 5) x 4 high); the title sits at (0, Ph / 2 - 80), the buttons at
// (x, -(Ph / 2 - 80)).
//
// Every dialog button runs its action, when one is set, and then destroys the dialog.
// The actions live in shared slots that the buttons hold, so the dialog object may be
// dropped while it is on screen and listeners may be stored before or after it is shown.
// An action that throws is logged and the dialog still closes.
#pragma once
#include "qksdk/UI/QKUiFragment.h"
#include "qksdk/UI/View/QKButton.h"
#include "qksdk/UI/View/QKLinearLayout.h"
#include "qksdk/UI/View/QKScrollView.h"
#include "qksdk/UI/View/QKTextView.h"
#include "qksdk/UI/View/QKViewGroup.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QKSDK::UI {

class QKDialogShell : public QKUiFragment {
public:
    using Action = std::function<void()>;

    View::QKViewGroup& background() const { return *background_; }
    View::QKViewGroup& panel() const { return *panel_; }
    View::QKTextView& titleView() const { return *title_; }
    View::QKScrollView& scrollView() const { return *scrollView_; }
    const std::vector<std::shared_ptr<View::QKButton>>& buttons() const { return buttons_; }
    // Closes the dialog without calling any listener.
    void Dismiss() { Destroy(); }

protected:
    // Builds the background, the panel and the title.
    QKDialogShell(const std::string& canvasName, const std::string& title, bool large);
    // A green button at x that runs *slot and closes the dialog.
    View::QKButton& addButton(const std::string& caption, float x, std::shared_ptr<Action> slot);
    // The vertical body scroll view (child heights controlled) of the given size.
    View::QKScrollView& addScrollView(float width, float height);
    // The body text of the simple and choice dialogs: as large as the scroll view,
    // aligned middle-left, pivot at its top centre, in the scroll view's content.
    std::shared_ptr<View::QKTextView> addBodyText(const std::string& content);
    // The link list of the privacy and advanced-settings dialogs for n links: a column
    // at the scroll view's top centre, n x 50 high, added to the scroll view.
    std::shared_ptr<View::QKLinearLayout> addLinkList(std::size_t n);
    // A link button of a list: its action leaves the dialog open.
    static std::shared_ptr<View::QKButton> makeLinkButton(View::QKAbstractView& list, const std::string& name, float width,
                                                          std::function<void()> onClick);
    // Runs an action at a dialog boundary: a throw is logged under `tag`.
    static void runLogged(const std::string& tag, const Action& action);

    int panelWidth_ = 0, panelHeight_ = 0;
    std::shared_ptr<View::QKViewGroup> background_, panel_;
    std::shared_ptr<View::QKTextView> title_;
    std::shared_ptr<View::QKScrollView> scrollView_;
    std::vector<std::shared_ptr<View::QKButton>> buttons_;
    std::vector<std::shared_ptr<View::QKAbstractView>> bodyViews_;
};

} // namespace QKSDK::UI
