// QKGoldFingerPanel: the SDK debug panel's screen, built from the object template
// "QKGoldFingerPanel" of the app's resources (tools/sdkui/make_goldfinger_panel.py) on
// its own SDK canvas "QKGoldFingerPanelCanvas". Buttons, switches, the two input
// fields, the city dropdown and the on-screen keyboard report to the listener; the
// setters show the stored settings. Keys reach the input field that was selected while
// the keyboard was shown (focusedInputObject).
//
//   QKGoldFingerPanel panel;               // on screen from construction
//   panel.SetGoldFingerPanelListener(l);
//   panel.SetTemplateId("12"); panel.Hide(); panel.Show();
//
// Developer builds only. Main thread only.
#pragma once
#if HOLE_DEBUG_TOOLS
#include "platform/kestle/Object.h"
#include "platform/kestle/ui/Dropdown.h"
#include "platform/kestle/ui/Graphic.h"
#include "platform/kestle/ui/InputField.h"
#include "platform/kestle/ui/Selectable.h"
#include "qksdk/GoldFinger/QKGoldFingerPanelListener.h"
#include "qksdk/UI/QKUiFragment.h"

#include <memory>
#include <string>
#include <vector>

namespace QKSDK::GoldFinger {

class QKGoldFingerPanel : public UI::QKUiFragment {
public:
    static inline const std::string TAG = "QKGoldFingerPanel";
    static inline const std::string CANVAS_NAME = "QKGoldFingerPanelCanvas";
    static inline const std::string TEMPLATE_NAME = "QKGoldFingerPanel";
    static inline const std::string KEYBOARD_CMD_DELETE = "DEL";
    static inline const std::string KEYBOARD_CMD_CLEAR = "CLR";
    static constexpr const char* CONTENT_PATH = "QKGoldFingerPanel/QKGoldFingerScrollView/Viewport/Panel/";

    QKGoldFingerPanel();

    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    void SetGoldFingerPanelListener(std::shared_ptr<QKGoldFingerPanelListener> l) { listener = std::move(l); }

    void SetCityId(const std::string& cityId);
    void SetCityIds(int showItem, const std::vector<std::string>& cityIds);
    void SetTemplateId(const std::string& templateId);
    void SetCopDebugOpen(bool open);
    void SetTestStatisticsStatus(bool isTestStatisticsOpen);
    void SetTestUserId(const std::string& testUserId);
    void SetContentSecurityCheckStatus(bool pass);

    // The object becomes the focused field when it carries a text input.
    static void AttachFocusedInput(kestle::GameObject* inputObject);
    // Drops the focus when the object is the focused field.
    static void DetachFocusedInput(kestle::GameObject* inputObject);
    // One keyboard key ("DEL", "CLR" or text to append) applied to the focused field.
    static void InputValue(const std::string& value);
    void SwitchKeyboard(bool status);
    void UpdateScrollViewLayout();

    // The node at a path below the canvas ("QKGoldFingerPanel/..."), or null.
    kestle::GameObject* node(const std::string& path) const;
    // A node of the scroll view's content panel.
    kestle::GameObject* contentNode(const std::string& path) const { return node(CONTENT_PATH + path); }
    bool keyboardVisible() const;

    // ---- displayed values ----
    std::string templateId;
    bool isCopDebugOpen = false;
    std::string cityId;
    int cityIdShowItem = 0;
    std::vector<std::string> cityIds;
    bool isTestStatisticsOpen = false;
    std::string testUserId;
    bool isContentSecurityCheckPass = false;
    std::shared_ptr<QKGoldFingerPanelListener> listener;

    kestle::Handle<kestle::GameObject> panelObject, scrollViewObject, keyboardObject, closeObject;
    static inline kestle::Handle<kestle::GameObject> focusedInputObject;

private:
    void bindButton(const std::string& path, std::function<void(QKGoldFingerPanelListener&)> action);
    // Forwards later changes of the field's text that differ from `given` (once per field).
    void watchInput(kestle::ui::InputField& field, std::string& given, kestle::ui::UiEvent<>::Id& id,
                    void (QKGoldFingerPanelListener::*forward)(const std::string&));
    void showInput(const std::string& path, const std::string& value, std::string& given,
                   kestle::ui::UiEvent<>::Id& id, void (QKGoldFingerPanelListener::*forward)(const std::string&));
    void setNodeText(const std::string& path, const std::string& text);
    std::string templateGiven_, testUserGiven_;
    kestle::ui::UiEvent<>::Id templateWatch_ = 0, testUserWatch_ = 0, cityWatch_ = 0;
};

} // namespace QKSDK::GoldFinger
#endif
