/*
 * Builds the debug panel from its template, ties its controls to a listener and writes the given
 * values into its nodes. The constructor finds the close bar, keyboard and scroll view first,
 * since the layout code works on those handles, then binds the list's controls by path. Click
 * handlers look up the listener when they fire, so it may be set or replaced after construction. A
 * keyboard key only leaves through onKeyboardClick; the text edit itself is InputValue's, which
 * works on the static focusedInputObject shared by all panels.
 */
#include "qksdk/GoldFinger/QKGoldFingerPanel.h"
#if HOLE_DEBUG_TOOLS

#include "platform/kestle/Log.h"
#include "platform/kestle/Template.h"
#include "platform/kestle/ui/Canvas.h"
#include "platform/kestle/ui/RectTransform.h"
#include "platform/wexa/Text.h"
#include "qksdk/GoldFinger/QKGoldFingerInputEventTrigger.h"
#include "qksdk/Tools/QKLog.h"

namespace QKSDK::GoldFinger {

using kestle::GameObject;
using Tools::QKLog;

namespace {

// Walks one path part at a time and gives null as soon as a part has no match. Empty parts are
// skipped, so "A//B" and "A/B/" lead to the same node as "A/B", and an empty path gives the root
// itself.
GameObject* childAt(GameObject* root, const std::string& path) {
    GameObject* o = root;
    size_t start = 0;
    while (o && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) o = o->findChild(part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return o;
}

kestle::ui::Text* textOf(GameObject* o) { return o ? o->getComponent<kestle::ui::Text>() : nullptr; }

float heightOf(GameObject* o) { return o ? kestle::ui::rectOf(*o).rect().height : 0.0f; }

} // namespace

QKGoldFingerPanel::QKGoldFingerPanel() : UI::QKUiFragment(CANVAS_NAME) {
    // 1. the template under the canvas, at the anchored origin
    std::string error;
    auto tpl = kestle::Template::load("Assets/Resources/" + TEMPLATE_NAME, &error);
    GameObject* inst = tpl ? tpl->instantiate(canvasObject()) : nullptr;
    // Without an instance the handles stay empty and nothing is bound; the setters then find no
    // nodes and only store their values.
    if (!inst) {
        QKLog::logError(TAG, "panel template " + TEMPLATE_NAME + " failed: " + error);
        return;
    }
    kestle::ui::rectOf(*inst).setAnchoredPosition({0, 0});
    panelObject = kestle::Handle<GameObject>(inst);

    // 2. the close button: keyboard and panel hidden, then the listener told
    closeObject = kestle::Handle<GameObject>(node("QKGoldFingerPanel/QKGoldFingerClose"));
    if (auto* b = closeObject ? closeObject->getComponent<kestle::ui::Button>() : nullptr)
        b->onClick.addListener([this] {
            SwitchKeyboard(false);
            Hide();
            if (listener) listener->onClose();
        });

    // 3. the keyboard, hidden; every key reports the text of its "Text" child
    keyboardObject = kestle::Handle<GameObject>(node("QKGoldFingerPanel/QKGoldFingerKeyboard"));
    scrollViewObject = kestle::Handle<GameObject>(node("QKGoldFingerPanel/QKGoldFingerScrollView"));
    // Needs the three handles set above: SwitchKeyboard also recomputes the scroll view's height
    // and does nothing there if one is missing.
    SwitchKeyboard(false);
    if (auto* kb = keyboardObject.get())
        for (auto& rowObj : kb->children())
            for (auto& key : rowObj->children()) {
                auto* b = key->getComponent<kestle::ui::Button>();
                auto* t = textOf(key->findChild("Text"));
                if (!b || !t) continue;
                // The label is read at the click, so a key whose text changes later reports its
                // new text.
                b->onClick.addListener([this, t = kestle::Handle<kestle::ui::Text>(t)] {
                    if (listener && t) listener->onKeyboardClick(t->text);
                });
            }

    // 4. the scroll view between the close bar and the keyboard
    UpdateScrollViewLayout();

    // 5. the controls of the list
    bindButton("KeyboardSwitchButton", [this](QKGoldFingerPanelListener& l) {
        // Runs inside a bindButton action, so with no listener set the keyboard does not toggle
        // either. The listener hears of the switch after the new state is in place.
        SwitchKeyboard(!keyboardVisible());
        l.onKeyBoardSwitchClick();
    });
    bindButton("GameVersionButton", [](QKGoldFingerPanelListener& l) { l.onGameVersionClick(); });
    // The numbers are the CLICK_TYPE_ values of QKGoldFingerManager, written out here because this
    // file does not include that header. A change on one side must be made on the other too.
    const std::pair<const char*, int> clicks[] = {
        {"SDKLogPanel/CommunicationLogButton", 0}, {"SDKLogPanel/OtherLogButton", 1}, {"SDKLogPanel/AdLogButton", 2},
        {"VerifyHostPanel/VerifyHost", 3},         {"SideBarPanel/Show", 4},          {"SideBarPanel/Hide", 5},
        {"StorageTestPanel/Read", 6},              {"StorageTestPanel/Write", 7},
        {"AdvancedSettingPanel/AdvancedSetting", 8}, {"AdvancedSettingPanel/PrivacyPolicy", 9},
        {"AdvancedSettingPanel/ClearData", 10},    {"AdSkipPanel/AdSkip", 11},
    };
    for (const auto& [path, type] : clicks)
        bindButton(path, [type](QKGoldFingerPanelListener& l) { l.onClick(type, nullptr); });
    // The index doubles as the COP_TYPE_ value: 0 default, 1 remote, 2 effective, so the order of
    // the paths matters.
    for (int type = 0; type < 3; ++type) {
        static const char* cops[] = {"CheckCopPanel/CheckCopDefault", "CheckCopPanel/CheckCopRemote",
                                     "CheckCopPanel/CheckCopEffective"};
        bindButton(cops[type], [type](QKGoldFingerPanelListener& l) { l.onCopClick(type); });
    }
    // The flag is flipped first, so the label and the listener both get the new state: from false,
    // a click shows 【开】 and reports true.
    bindButton("StatisticModePanel/SwitchButton", [this](QKGoldFingerPanelListener& l) {
        isTestStatisticsOpen = !isTestStatisticsOpen;
        SetTestStatisticsStatus(isTestStatisticsOpen);
        l.onTestStatisticSwitchClick(isTestStatisticsOpen);
    });
    bindButton("GameGoldFingerPanel/VerifyButton", [](QKGoldFingerPanelListener& l) { l.onGameGoldFingerVerifyClick(); });
    bindButton("CConfigPanel/CheckCConfig", [](QKGoldFingerPanelListener& l) { l.onCConfigClick(); });
    // These calls pass the members' own starting values back in. Besides filling the nodes, they
    // attach the dropdown, input field and cop switch handlers, which exist only once their setter
    // has run.
    SetCityId(cityId);
    SetCityIds(cityIdShowItem, cityIds);
    SetTemplateId(templateId);
    SetCopDebugOpen(isCopDebugOpen);
    SetTestStatisticsStatus(isTestStatisticsOpen);
    SetTestUserId(testUserId);
    SetContentSecurityCheckStatus(isContentSecurityCheckPass);

    // 6. text sizes for the real screen
    optimizeText(inst);
}

GameObject* QKGoldFingerPanel::node(const std::string& path) const { return childAt(canvasObject(), path); }

bool QKGoldFingerPanel::keyboardVisible() const { return keyboardObject && keyboardObject->activeSelf(); }

// Adds to whatever the button already has, so binding one path twice would run both actions on a
// click. A missing button is logged and skipped, and the other controls still work.
void QKGoldFingerPanel::bindButton(const std::string& path, std::function<void(QKGoldFingerPanelListener&)> action) {
    auto* o = contentNode(path);
    auto* b = o ? o->getComponent<kestle::ui::Button>() : nullptr;
    if (!b) {
        QKLog::logWarning(TAG, "no button " + path);
        return;
    }
    b->onClick.addListener([this, action = std::move(action)] {
        if (listener) action(*listener);
    });
}

void QKGoldFingerPanel::setNodeText(const std::string& path, const std::string& text) {
    if (auto* t = textOf(contentNode(path))) t->text = text;
}

void QKGoldFingerPanel::SetCityId(const std::string& id) {
    cityId = id;
    setNodeText("CopDebugCityIdChoicePanel/CityId", id);
}

void QKGoldFingerPanel::SetCityIds(int showItem, const std::vector<std::string>& ids) {
    cityIdShowItem = showItem;
    cityIds = ids;
    auto* o = contentNode("CopDebugCityIdChoicePanel/Dropdown");
    auto* d = o ? o->getComponent<kestle::ui::Dropdown>() : nullptr;
    if (!d) return;
    // Cleared first because addOptions appends; otherwise a second list would follow the first.
    d->clearOptions();
    d->addOptions(cityIds);
    // One listener however often the list is given; it reads the options of the moment.
    if (!cityWatch_)
        cityWatch_ = d->onValueChanged.addListener([this, d = kestle::Handle<kestle::ui::Dropdown>(d)](int index) {
            // The index is checked against the options present at the time: with three options 0
            // to 2 pass, while -1 and 3 are dropped.
            if (!listener || !d || index < 0 || static_cast<size_t>(index) >= d->options().size()) return;
            listener->onCityIdSelect(d->options()[static_cast<size_t>(index)]);
        });
}

// The handler keeps a reference to `given`, so it must be a member that lives as long as the
// panel, not a local. In return, a later showInput changes the comparison without a new handler.
// With "12" given, "123" is forwarded and "12" is not.
void QKGoldFingerPanel::watchInput(kestle::ui::InputField& field, std::string& given, kestle::ui::UiEvent<>::Id& id,
                                   void (QKGoldFingerPanelListener::*forward)(const std::string&)) {
    if (!field.gameObject().getComponent<QKGoldFingerInputEventTrigger>())
        field.gameObject().addComponent<QKGoldFingerInputEventTrigger>();
    // A nonzero id means the field is already watched; without this test each setter call would
    // add another handler and one edit would be reported several times.
    if (id) return;
    // The typed text goes to the listener, unless it is back at the value shown.
    id = field.onValueChanged.addListener([this, &given, forward](const std::string& text) {
        if (listener && text != given) ((*listener).*forward)(text);
    });
}

void QKGoldFingerPanel::showInput(const std::string& path, const std::string& value, std::string& given,
                                  kestle::ui::UiEvent<>::Id& id,
                                  void (QKGoldFingerPanelListener::*forward)(const std::string&)) {
    auto* o = contentNode(path);
    auto* f = o ? o->getComponent<kestle::ui::InputField>() : nullptr;
    if (!f) return;
    // Set before the text, so the handler compares against the new value. An empty value leaves
    // the field's present text as it is.
    given = value;
    watchInput(*f, given, id, forward);
    if (!value.empty()) f->setTextWithoutNotify(value);
}

void QKGoldFingerPanel::SetTemplateId(const std::string& value) {
    templateId = value;
    showInput("CopDebugTemplateIdPanel/InputField", value, templateGiven_, templateWatch_,
              &QKGoldFingerPanelListener::onTemplateIdChanged);
}

void QKGoldFingerPanel::SetTestUserId(const std::string& value) {
    testUserId = value;
    showInput("StatisticTestUserIdPanel/InputField", value, testUserGiven_, testUserWatch_,
              &QKGoldFingerPanelListener::onTestUserIdChanged);
}

void QKGoldFingerPanel::SetCopDebugOpen(bool open) {
    isCopDebugOpen = open;
    auto* o = contentNode("CopDebugTemplateIdPanel/SwitchButton");
    if (!o) return;
    auto show = [o = kestle::Handle<GameObject>(o)](bool on) {
        if (auto* t = o ? textOf(o->findChild("Text")) : nullptr) t->text = on ? "cop调试【开】" : "cop调试【关】";
    };
    // This setter runs in the constructor and again for every later value. If the old handlers
    // stayed, two toggles per click would flip the flag to true and straight back to false.
    if (auto* b = o->getComponent<kestle::ui::Button>()) {
        // The toggle is the switch's only click action.
        b->onClick.removeAllListeners();
        b->onClick.addListener([this, show] {
            // With no listener the click changes neither flag nor label, so the panel never shows
            // a state nobody was told of.
            if (!listener) return;
            isCopDebugOpen = !isCopDebugOpen;
            show(isCopDebugOpen);
            listener->onCopDebugSwitchClick(isCopDebugOpen);
        });
    }
    show(open);
}

// Does not call the listener, so it serves both for showing a stored value and for the switch's
// own click handler.
void QKGoldFingerPanel::SetTestStatisticsStatus(bool on) {
    isTestStatisticsOpen = on;
    setNodeText("StatisticModePanel/Status", on ? "【开】" : "【关】");
}

void QKGoldFingerPanel::SetContentSecurityCheckStatus(bool pass) {
    isContentSecurityCheckPass = pass;
    setNodeText("SecurityCheckPanel/Status", pass ? "【是】" : "【否】");
}

void QKGoldFingerPanel::AttachFocusedInput(GameObject* inputObject) {
    if (inputObject && inputObject->getComponent<kestle::ui::InputField>())
        focusedInputObject = kestle::Handle<GameObject>(inputObject);
}

// The identity test matters when focus moves from field A to field B: if A's deselection arrives
// after B's selection, B stays focused.
void QKGoldFingerPanel::DetachFocusedInput(GameObject* inputObject) {
    if (inputObject && focusedInputObject.get() == inputObject) focusedInputObject = {};
}

// Without a focused input field the key is ignored. "DEL" and "CLR" count as commands only when
// they are the whole value; other text is appended at the end.
void QKGoldFingerPanel::InputValue(const std::string& value) {
    auto* o = focusedInputObject.get();
    auto* f = o ? o->getComponent<kestle::ui::InputField>() : nullptr;
    if (!f) return;
    std::string text = f->text();
    if (value == KEYBOARD_CMD_CLEAR) {
        text.clear();
    } else if (value == KEYBOARD_CMD_DELETE) {
        // The last character, not the last byte of a longer UTF-8 sequence.
        size_t end = text.size();
        while (end > 0 && (static_cast<unsigned char>(text[end - 1]) & 0xC0) == 0x80) --end;
        // `end` now sits just behind the character's first byte. For "a中" (61 E4 B8 AD) it moves
        // from 4 to 2 and the erase from index 1 leaves "a"; for "12" it stays 2 and leaves "1".
        // Empty text stays empty.
        text.erase(end > 0 ? end - 1 : 0);
    } else {
        text += value;
    }
    f->setText(text);
}

void QKGoldFingerPanel::SwitchKeyboard(bool status) {
    if (auto* kb = keyboardObject.get()) kb->setActive(status);
    // Showing the keyboard drops the old focus, so a field has to be selected after it appears
    // before keys have a target. Hiding it keeps the focus.
    if (status) focusedInputObject = {};
    UpdateScrollViewLayout();
}

// Gives the scroll view what the close bar and keyboard leave of the panel. With a panel of 1900,
// a bar of 100 and a keyboard of 600 it gets 1200, and 1800 once the keyboard is hidden. Call it
// after changing either one's active state, as SwitchKeyboard does.
void QKGoldFingerPanel::UpdateScrollViewLayout() {
    auto* scroll = scrollViewObject.get();
    auto* close = closeObject.get();
    auto* kb = keyboardObject.get();
    auto* panel = panelObject.get();
    if (!scroll || !close || !kb || !panel) return;
    // Comes before the heights are read, so that they reflect pending layout changes.
    kestle::ui::Canvas::forceUpdateCanvases();
    // A hidden bar counts as zero whatever height its rectangle has; the same goes for the
    // keyboard.
    const float closeHeight = close->activeSelf() ? heightOf(close) : 0.0f;
    const float keyboardHeight = kb->activeSelf() ? heightOf(kb) : 0.0f;
    const float height = heightOf(panel) - closeHeight - keyboardHeight;
    auto& rt = kestle::ui::rectOf(*scroll);
    rt.setSizeDelta({rt.sizeDelta().x, height});
    kestle::Log::info("UpdateScrollViewLayout:closeHeight:" + std::to_string(closeHeight));
    kestle::Log::info("UpdateScrollViewLayout:keyboardHeight:" + std::to_string(keyboardHeight));
    kestle::Log::info("UpdateScrollViewLayout:scrollViewHeight:" + std::to_string(height));
}

} // namespace QKSDK::GoldFinger
#endif
