// The corner tap-code entry and its two actions.
#include "qksdk/Modulecheck/Common/MCQKManager.h"

#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Input.h"
#include "platform/kestle/Application.h"
#include "qksdk/Base/QKConfig.h"
#if HOLE_DEBUG_TOOLS
#include "qksdk/GoldFinger/QKGoldFingerManager.h"
#endif
#include "qksdk/Modulecheck/Common/MCQKBrevil.h"
#include "qksdk/Tools/QKLog.h"
#include "qksdk/Tools/QKTools.h"
#include "qksdk/UI/QKSimpleDialog.h"

#include <exception>

namespace QKSDK::Modulecheck::Common {

using Tools::QKLog;

KESTLE_COMPONENT(MCQKBrevil) {}

// ---- the watcher ---------------------------------------------------------------------

MCQKBrevil& MCQKBrevil::Instance() {
    // Three steps, cheapest first: the cached handle, then an object of that name, then a new one.
    // An object found without the component falls through and gets it added below, so no second
    // object of that name is made.
    if (auto p = _instance.lock()) return *p;
    kestle::GameObject* go = kestle::GameObject::find(OBJECT_NAME);
    if (go) {
        if (auto* found = go->getComponent<MCQKBrevil>()) {
            _instance = kestle::Handle<MCQKBrevil>(found);
            return *found;
        }
    } else {
        go = kestle::GameObject::create(OBJECT_NAME);
        if (!go) throw std::runtime_error("MCQKBrevil: no engine to hold \"MCQKManager\"");
        // Keeps the new object across scene loads; without it the watcher would go with the scene
        // it was created in.
        kestle::dontDestroyOnLoad(go);
    }
    auto* w = go->addComponent<MCQKBrevil>();
    _instance = kestle::Handle<MCQKBrevil>(w);
    return *w;
}

void MCQKBrevil::onCreated() { QKLog::logInfo(TAG, "MCQKBrevil created"); }
void MCQKBrevil::onBegin() { QKLog::logInfo(TAG, "MCQKBrevil start"); }

void MCQKBrevil::onFrame() {
    // One release test per frame; nothing else while no release happens.
    if (!kestle::Input::getMouseButtonUp(0)) return;
    // Every release is passed on, also one outside the corners, because that is what clears a
    // half-typed code. The screen size is read at each release, so the corners follow a change.
    const glm::vec2 p = kestle::Input::mousePosition();
    MCQKManager::ClickListener(
        MCQKManager::Classify(p.x, p.y, kestle::Screen::width(), kestle::Screen::height()));
}

// ---- the code entry ------------------------------------------------------------------

void MCQKManager::Init() {
#if HOLE_DEBUG_TOOLS
    MCQKBrevil::Instance();
    // An opener set before Init is kept; the default goes in only where none is set.
    if (!goldFingerShow) goldFingerShow = [] { GoldFinger::QKGoldFingerManager::Show(); };
    copyRightInfo = Base::QKConfig::getStringValue("s_sdk_common_copyright_str", "");
#endif
}

std::string MCQKManager::Classify(float x, float y, int screenWidth, int screenHeight) {
    // y counts from the bottom edge, so it is turned into a distance from the top. On a 1080 x
    // 1920 screen a release at (100, 1800) is 120 from the top and gives "1"; at (900, 1800) it is
    // 180 from the right edge and gives "2". A distance of exactly 250 is outside.
    const float fromTop = static_cast<float>(screenHeight) - y;
    if (fromTop < CORNER_SIZE && x < CORNER_SIZE) return CLICK_POINT_LEFT_TOP;
    if (fromTop < CORNER_SIZE && static_cast<float>(screenWidth) - x < CORNER_SIZE) return CLICK_POINT_RIGHT_TOP;
    return CLICK_POINT_UNDEFIED;
}

void MCQKManager::ClickListener(const std::string& clickPoint) {
#if !HOLE_DEBUG_TOOLS
    (void)clickPoint; // no tap codes in this build
#else
    // The pending reset is stopped first, so the two seconds count from the latest tap; otherwise
    // the first tap's timer would clear the code while it is being typed.
    if (timer) {
        timer->stop();
        timer.reset();
    }
    if (clickPoint == CLICK_POINT_UNDEFIED) {
        inputCode.clear();
        return;
    }
    inputCode += clickPoint;
    QKLog::logInfo(TAG, "inputCode:" + inputCode);
    // The whole entry is compared, not its end, so one extra leading tap spoils the code until the
    // entry is cleared. The default codes start with different digits, so typing one never passes
    // through the other.
    if (inputCode == ENTER_CODE_RIGHT) {
        ShowCopyRightInfo();
        return;
    }
    if (inputCode == ENTER_CODE_GOLD_FINGER) {
        ShowGoldFinger();
        return;
    }
    timer = Tools::QKTimer::callLater(RESET_SECONDS, [] { inputCode.clear(); });
#endif
}

void MCQKManager::ShowCopyRightInfo() {
    QKLog::logInfo(TAG, "ShowCopyRightInfo");
    std::string title, body;
    // A title that fails to decode stays empty and the dialog still opens.
    try {
        title = Tools::QKTools::Base64Decode(COPY_RIGHT_TITLE_BASE64);
    } catch (const std::exception&) {
    }
    try {
        body = Tools::QKTools::Base64Decode(copyRightInfo);
    } catch (const std::exception& e) {
        // A configured text that is not Base64: shown as it is, rather than no dialog.
        QKLog::logError(TAG, std::string("s_sdk_common_copyright_str is not Base64: ") + e.what());
        body = copyRightInfo;
    }
    UI::QKSimpleDialog::ShowDialog(title, body, "确定", nullptr);
}

void MCQKManager::ShowGoldFinger() {
    QKLog::logInfo(TAG, "ShowGoldFinger");
    // The opener is tested before the call because calling an empty std::function throws.
    if (HOLE_DEBUG_TOOLS && goldFingerShow) goldFingerShow();
    else QKLog::logWarning(TAG, "ShowGoldFinger: this build has no SDK debug panel");
}

void MCQKManager::resetForTests() {
    if (timer) timer->stop();
    timer.reset();
    inputCode.clear();
    copyRightInfo.clear();
    // These must match the initial values in the header, or tests would run with other codes than
    // a fresh start.
    ENTER_CODE_RIGHT = "121122";
    ENTER_CODE_GOLD_FINGER = "21211221";
    goldFingerShow = nullptr;
}

} // namespace QKSDK::Modulecheck::Common
