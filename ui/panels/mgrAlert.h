// mgrAlert: the game's feedback facade: short toasts, the common yes/no dialog and the
// got-item panel. Every call takes effect at once; nothing is queued here.
//
//   mgrAlert::alertText("金币不足");                     // a toast ("UI_SHOW_TIP", immediate)
//   mgrAlert::alertDialog("要离开游戏了吗？", [] { ... }, nullptr);
//
// Item names are format texts: "{0}" in a name stands for the amount. Substitution is
// literal ("{0}", "{1}", ... replaced, anything else kept as written), so a name or a
// remote text with stray braces shows as it is and never throws.
#pragma once
#include "services/channel/ItemInfo.h"

#include <glm/vec2.hpp>

#include <functional>
#include <string>
#include <vector>

class mgrAlert {
public:
    using Action = std::function<void()>;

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
