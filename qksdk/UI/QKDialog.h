// A dialog filled from a ready-made object template of the app's resources:
// "QKDialogOne" (one button) or "QKDialogTwo" (two buttons), on its own overlay canvas
// "QKDialog" at sort order 32767, not registered with QKUiManager.
//
//   QKDialog d;
//   d.Show("标题", "内容", [](QKDialog& dlg) { ...; dlg.Dismiss(); },
//                          [](QKDialog& dlg) { dlg.Dismiss(); });
//
// The template's "QKDialogTitle" and "QKDialogContent" get the texts when they are not
// empty (the template's own text stays otherwise); "QKDialogYes" calls Yes and, with a
// no callback, "QKDialogNo" calls No. The callbacks close the dialog with Dismiss. A
// button without a callback, or whose callback throws (logged), closes the dialog, so
// it can never be left blocking input. The game's UI input is off from Show until
// Dismiss; the gate is shared with the SDK canvases and counted.
//
// QKDialog is a handle: copies (and the dialog handed to callbacks) are the same dialog.
#pragma once
#include "platform/kestle/GameObject.h"
#include "platform/kestle/ui/Canvas.h"
#include "platform/kestle/ui/Graphic.h"
#include "platform/kestle/ui/Selectable.h"

#include <functional>
#include <memory>
#include <string>

namespace QKSDK::UI {

class QKDialog {
public:
    using Callback = std::function<void(QKDialog&)>;
    static inline const std::string TAG = "QKDialog";
    static inline const std::string TEMPLATE_ONE = "QKDialogOne";
    static inline const std::string TEMPLATE_TWO = "QKDialogTwo";
    static constexpr int SORT_ORDER = 32767;

    QKDialog();

    // "QKDialogTwo" when `no` is given, else "QKDialogOne".
    void Show(const std::string& title, const std::string& content, Callback yes, Callback no = nullptr);
    // The two-button template with both captions set.
    void Show(const std::string& title, const std::string& content, const std::string& btnYesText,
              const std::string& btnNoText, Callback yes, Callback no);
    void Yes();
    void No();
    // Switches the game's UI input back on (unless another window holds it), destroys
    // the dialog object and forgets it. A second call does nothing.
    void Dismiss();

    kestle::GameObject* dialog() const;
    kestle::ui::Canvas* canvas() const;
    // The instantiated template.
    kestle::GameObject* parent() const;
    kestle::ui::Text* title() const;
    kestle::ui::Text* content() const;
    kestle::ui::Button* yes() const;
    kestle::ui::Button* no() const;

private:
    struct State;
    explicit QKDialog(std::shared_ptr<State> s) : s_(std::move(s)) {}
    bool instantiate(const std::string& templateName);
    void run(Callback& cb);
    std::shared_ptr<State> s_;
};

} // namespace QKSDK::UI
