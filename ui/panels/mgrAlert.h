// mgrAlert: the game's feedback facade: short toasts, the common yes/no dialog and the
// got-item panel. Every call takes effect at once; nothing is queued here.
//
//   mgrAlert::alertText("金币不足");                     // a toast ("UI_SHOW_TIP", immediate)
//   mgrAlert::alertDialog("要离开游戏了吗？", [] { ... }, nullptr);
//
// The effects (mgrAlertEffects.cpp) are short UI animations on the panel layers, in
// their coordinates (y grows downwards): black and white flashes on the TOP layer, a
// particle effect, flying icons and the down-text banner on UI_TOP. Flying icons are
// borrowed from the IconAnim class pool for one flight; the banner keeps one icon.
//
//   mgrAlert::playBlackFlash(0.5f, [] { /* the screen is black now */ });
//   mgrAlert::alertCoinToCurrency(0.6f, glm::vec2(300, 500), 5);
//
// Item names are format texts: "{0}" in a name stands for the amount. Substitution is
// literal ("{0}", "{1}", ... replaced, anything else kept as written), so a name or a
// remote text with stray braces shows as it is and never throws.
#pragma once
#include "services/channel/ItemInfo.h"

#include "framework/timer/Timer.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace wexa {
class Node;
}
class IconAnim;

class mgrAlert {
public:
    using Action = std::function<void()>;

    // ---- effects -------------------------------------------------------------------
    static constexpr const char* DOWN_TEXT_URL = "ui://main/mark_0";
    static constexpr float kDownTextSeconds = 1.3f;
    static constexpr int kUiEffectOrder = 3000;

    // Where coins fly to; nothing sets it, so it stays at the top-left corner.
    static inline glm::vec2 currencyWorldPos{0.0f, 0.0f};
    static inline std::shared_ptr<IconAnim> downTextIcon;
    static inline Timer downTextIconTimer;

    // A black full-screen flash holding `time` s; startDelayCallback runs once black.
    static void playBlackFlash(float time, Action startDelayCallback);
    static void playPhotoFlash();
    // The particle effect at `url`, played on the UI_TOP layer at `pos` for 1 s.
    static void alertUiEffect(const std::string& url, glm::vec2 pos, float time);
    static void alertUiEffect(const std::string& url, glm::vec3 pos, float time);
    // `count` coin icons burst out at `from` (or the node's global position) and jump to
    // currencyWorldPos; nothing without the coin's icon in item_db.
    static void alertCoinToCurrency(float time, wexa::Node* obj, int count);
    static void alertCoinToCurrency(float time, glm::vec2 from, int count);
    static void burstOutAndJumpTo(const std::string& url, float time, glm::vec3 from, glm::vec3 to, float scale,
                                  Action callback);
    static void bezierTo(const std::string& url, float time, glm::vec3 from, glm::vec3 to, float scale, Action callback);
    // The banner "ui://main/mark_0<textIdx>" punches for 1 s and stays 1.3 s.
    static void alertDownText(int textIdx);
    // Tests: forget the banner icon and its timer.
    static void resetEffects();

    static void alertText(const std::string& text);
    static void alertFmtText(const std::string& fmt, const std::vector<std::string>& args);
    static void alertNoEnough(const std::string& itemId);
    static void alertItemByText(const ItemInfo& item, Action callback = nullptr);
    static void alertItemsByText(const std::vector<ItemInfo>* items, Action callback = nullptr);
    static void alertDialog(const std::string& desc, Action onYes, Action onNo);
    static void alertGotItem(const std::string& itemId, int count);
    // The item's icon with "+amount" / "-amount" at the global UI point (the screen
    // centre for (0, 0)) on the TOP layer, for the length of its entry transition.
    static void alertItemTipIcon(const std::string& itemId, int amount, glm::vec2 gPos);

    // `fmt` with every "{i}" replaced by args[i]; other text, stray or unknown braces
    // included, is copied as it is.
    static std::string formatText(const std::string& fmt, const std::vector<std::string>& args);

    // Makes this the dialog of the channel services (channel_alert::setDialog).
    static void installChannelDialog();
};
