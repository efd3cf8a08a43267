// MCQKManager: the corner tap codes. Releases of the primary pointer within 250 px of
// the top-left corner count as "1", of the top-right corner as "2", anywhere else
// clear the entry; corner taps less than 2 s apart build up a code. The rights code
// shows the rights-information dialog, the debug code opens the SDK debug panel.
//
//   MCQKManager::Init();   // the SDK core's last start step; starts the watcher
//
// Compiled only into builds with HOLE_DEBUG_TOOLS: elsewhere Init does nothing, so no
// gesture and no remote value can open the debug panel. The codes are settings.
// Main thread only.
#pragma once
#include "qksdk/Tools/QKTimer.h"

#include <functional>
#include <optional>
#include <string>

namespace QKSDK::Modulecheck::Common {

class MCQKManager {
public:
    static inline const std::string TAG = "MCQKManager";
    static inline const std::string CLICK_POINT_UNDEFIED = "0";
    static inline const std::string CLICK_POINT_LEFT_TOP = "1";
    static inline const std::string CLICK_POINT_RIGHT_TOP = "2";
    static inline const std::string COPY_RIGHT_TITLE_BASE64 = "54mI5p2D5L+h5oGv";
    static constexpr float CORNER_SIZE = 250.0f;
    static constexpr float RESET_SECONDS = 2.0f;

    // ---- settings: six and eight corner digits ----
    static inline std::string ENTER_CODE_RIGHT = "121122";
    static inline std::string ENTER_CODE_GOLD_FINGER = "21211221";
    // Opens the SDK debug panel: Init installs QKGoldFingerManager::Show unless one is set.
    static inline std::function<void()> goldFingerShow;

    // ---- state ----
    static inline std::string copyRightInfo;
    static inline std::string inputCode;
    static inline std::optional<Tools::QKTimer> timer;

    static void Init();
    // "1", "2" or "0" for a release at (x, y), screen pixels, y from the bottom edge.
    static std::string Classify(float x, float y, int screenWidth, int screenHeight);
    static void ClickListener(const std::string& clickPoint);
    static void ShowCopyRightInfo();
    static void ShowGoldFinger();

    // Test support: no entry, no timer, default codes, no watcher object.
    static void resetForTests();
};

} // namespace QKSDK::Modulecheck::Common
