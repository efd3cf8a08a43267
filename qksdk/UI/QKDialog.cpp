/*
 * Shows a dialog made from a resource template and keeps it working through its own buttons. The
 * constructor makes the overlay canvas object; Show puts a template instance under it, wires the
 * buttons and stores the callbacks; a press then goes through Yes or No into run, which calls the
 * stored callback or closes the dialog. Copies of a QKDialog share one State, so a Dismiss on one
 * ends it for the others too. Once dismissed, the canvas object is not made again and a later Show
 * returns without effect.
 */
#include "qksdk/UI/QKDialog.h"

#include "platform/kestle/Template.h"
#include "qksdk/Tools/QKLog.h"
#include "qksdk/UI/QKUiManager.h"

#include <exception>

namespace QKSDK::UI {

struct QKDialog::State {
    kestle::Handle<kestle::GameObject> dialog, parent;
    kestle::Handle<kestle::ui::Canvas> canvas;
    kestle::Handle<kestle::ui::Text> title, content;
    kestle::Handle<kestle::ui::Button> yes, no;
    Callback yesCallback, noCallback;
    // True while this dialog has its one hold on the counted input gate, so that each hold is
    // paired with one release.
    bool holdsInput = false;
};

QKDialog::QKDialog() : s_(std::make_shared<State>()) {
    auto* o = kestle::GameObject::create("QKDialog");
    // With no object the handles stay empty, so instantiate refuses to show anything.
    if (!o) return;
    s_->dialog = kestle::Handle<kestle::GameObject>(o);
    kestle::ui::rectOf(*o);
    o->addComponent<kestle::ui::GraphicRaycaster>();
    auto* c = o->addComponent<kestle::ui::Canvas>();
    c->renderMode = kestle::ui::RenderMode::ScreenSpaceOverlay;
    c->sortingOrder = SORT_ORDER;
    s_->canvas = kestle::Handle<kestle::ui::Canvas>(c);
    o->addComponent<kestle::ui::Image>()->color = kestle::Color::clear();
}

namespace {
template <class C> kestle::Handle<C> find(kestle::GameObject* root, const char* name) {
    // Only this dialog's own instance: another dialog's nodes of the same names are
    // never wired.
    auto* o = root ? root->findInChildren(name) : nullptr;
    return kestle::Handle<C>(o ? o->getComponent<C>() : nullptr);
}

// A template without the named text node is left as it is.
void setText(kestle::GameObject* root, const char* name, const std::string& text) {
    if (auto t = find<kestle::ui::Text>(root, name)) t->text = text;
}
} // namespace

bool QKDialog::instantiate(const std::string& templateName) {
    auto* d = s_->dialog.get();
    if (!d) return false;
    // A second Show on an open dialog, for instance from a callback, keeps the hold it has. Taking
    // another would raise the count to two, while Dismiss releases only one.
    if (!s_->holdsInput) {
        QKUiManager::holdGameInput();
        s_->holdsInput = true;
    }
    // A repeated Show replaces the earlier template instance under the same canvas.
    if (auto* old = s_->parent.get()) kestle::destroy(old);
    std::string error;
    auto tpl = kestle::Template::load("Assets/Resources/" + templateName, &error);
    auto* inst = tpl ? tpl->instantiate(d) : nullptr;
    if (!inst) {
        // Nothing to show: do not leave the game's input blocked behind an empty canvas.
        Tools::QKLog::logError(TAG, "dialog template " + templateName + " failed: " + error);
        Dismiss();
        return false;
    }
    kestle::ui::rectOf(*inst).setLocalPosition({0, 0, 0});
    s_->parent = kestle::Handle<kestle::GameObject>(inst);
    // A node that the template lacks leaves its handle empty, so Show tests each one before use.
    s_->title = find<kestle::ui::Text>(inst, "QKDialogTitle");
    s_->content = find<kestle::ui::Text>(inst, "QKDialogContent");
    s_->yes = find<kestle::ui::Button>(inst, "QKDialogYes");
    s_->no = find<kestle::ui::Button>(inst, "QKDialogNo");
    return true;
}

void QKDialog::Show(const std::string& title, const std::string& content, Callback yes, Callback no) {
    bool two = static_cast<bool>(no);
    if (!instantiate(two ? TEMPLATE_TWO : TEMPLATE_ONE)) return;
    if (!title.empty())
        if (auto* t = s_->title.get()) t->text = title;
    if (!content.empty())
        if (auto* t = s_->content.get()) t->text = content;
    // The buttons keep the dialog alive while it is shown, so a caller may drop its
    // QKDialog; Dismiss drops the callbacks, which may hold the dialog themselves.
    if (auto* b = s_->yes.get()) b->onClick.addListener([s = s_] { QKDialog(s).Yes(); });
    if (two)
        if (auto* b = s_->no.get()) b->onClick.addListener([s = s_] { QKDialog(s).No(); });
    // Stored last, so a template that fails to load leaves no callbacks behind.
    s_->yesCallback = std::move(yes);
    s_->noCallback = std::move(no);
}

void QKDialog::Show(const std::string& title, const std::string& content, const std::string& btnYesText,
                    const std::string& btnNoText, Callback yes, Callback no) {
    // The caption form always has a no button, so it takes the two-button template.
    Show(title, content, std::move(yes), no ? std::move(no) : Callback([](QKDialog& d) { d.Dismiss(); }));
    // Show returns no result; an empty parent here means that no template was built. Unlike the
    // title and content, an empty caption is written too and blanks the template's own.
    auto* inst = s_->parent.get();
    if (!inst) return;
    setText(inst, "QKDialogYesText", btnYesText);
    setText(inst, "QKDialogNoText", btnNoText);
}

// cb refers to a slot inside State. A callback that returns normally decides for itself whether
// the dialog closes; run closes it only when the slot is empty or the callback throws.
void QKDialog::run(Callback& cb) {
    if (!s_->dialog) return; // already dismissed
    if (!cb) {
        Dismiss();
        return;
    }
    try {
        // Dismiss, called from inside the callback, clears this slot as well, so the function
        // being run has to live in the copy.
        Callback keep = cb; // the callback may replace itself through Show
        keep(*this);
    } catch (const std::exception& e) {
        Tools::QKLog::logError(TAG, std::string("callback threw: ") + e.what());
        Dismiss();
    } catch (...) {
        Tools::QKLog::logError(TAG, "callback threw");
        Dismiss();
    }
}

void QKDialog::Yes() { run(s_->yesCallback); }
void QKDialog::No() { run(s_->noCallback); }

void QKDialog::Dismiss() {
    if (s_->holdsInput) {
        // Cleared before the release, so a nested or second Dismiss cannot release the gate twice.
        s_->holdsInput = false;
        QKUiManager::releaseGameInput();
    }
    if (auto* d = s_->dialog.get()) kestle::destroy(d);
    // The empty handle marks the dialog as dismissed; run and instantiate both test it.
    s_->dialog.reset();
    s_->parent.reset();
    // A callback that captured a QKDialog makes State own itself through its own slot; clearing
    // both slots breaks that cycle.
    s_->yesCallback = nullptr;
    s_->noCallback = nullptr;
}

kestle::GameObject* QKDialog::dialog() const { return s_->dialog.get(); }
kestle::ui::Canvas* QKDialog::canvas() const { return s_->canvas.get(); }
kestle::GameObject* QKDialog::parent() const { return s_->parent.get(); }
kestle::ui::Text* QKDialog::title() const { return s_->title.get(); }
kestle::ui::Text* QKDialog::content() const { return s_->content.get(); }
kestle::ui::Button* QKDialog::yes() const { return s_->yes.get(); }
kestle::ui::Button* QKDialog::no() const { return s_->no.get(); }

} // namespace QKSDK::UI
