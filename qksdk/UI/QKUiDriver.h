// Driving the SDK's windows the way a person would, for tests and for the code that
// builds on the dialogs (a simulated channel answers through them):
//
//   QKChoiceDialog::ShowDialog("广告模拟", "请求advId:video", "成功", "失败", onOk, onFail);
//   QKUiDriver::IsShown("广告模拟");          // true
//   QKUiDriver::PressButton("成功");           // onOk runs, the dialog closes
//   QKUiDriver::PressButton("QKChoiceDialog/QKViewGroup/QKViewGroup/QKButton");  // by path
//
// Windows are the visible root canvases (SDK windows and QKDialog), top-most first.
// A button is found by its caption (the first text below it), or by its path of object
// names from its canvas (the whole path, or its end after a "/"), in the top-most window
// that has one. Pressing clicks its centre through the event system, so it fails, and
// logs what is on top, when the button is covered by another window or clipped away;
// without any event system the button's click runs directly.
#pragma once
#include "platform/kestle/GameObject.h"
#include "platform/kestle/ui/Selectable.h"

#include <string>
#include <string_view>
#include <vector>

namespace QKSDK::UI {

class QKUiDriver {
public:
    static std::vector<kestle::GameObject*> VisibleWindows();
    static kestle::ui::Button* FindButton(std::string_view textOrPath);
    // True when the click reached the button (its listeners ran).
    static bool PressButton(std::string_view textOrPath);
    // Texts of the active texts of a window, in hierarchy order.
    static std::vector<std::string> Texts(const kestle::GameObject* window);
    // Captions of the active buttons of the top-most window.
    static std::vector<std::string> ButtonCaptions();
    // Some visible window shows exactly this text.
    static bool IsShown(std::string_view text);
    // Path of object names from the window's canvas object ("QKSimpleDialog/...").
    static std::string PathOf(const kestle::GameObject& o);
};

} // namespace QKSDK::UI
