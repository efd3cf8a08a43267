// The panels the stage controller opens at a stage end, and their contexts. The panel
// classes live in the UI layer above, which registers how each opens under its class
// name (ProgressPanels::registerPanel); the controller opens them by name. Each panel
// runs its `callback` once, when the player leaves it.
#pragma once
#include "framework/utils/Callbacks.h"
#include "progress/ItemMoney.h"

#include <functional>
#include <utility>

// The stage result popup: pays `itemMoney` (normalised) and then runs `callback`.
struct PanelResultSuccessContext {
    ItemMoney itemMoney;
    std::function<void()> callback;
};

// The versus-mode win banner.
struct PanelDuiZhanSucContext {
    std::function<void()> callback;
};

// The add-time offer: what runs when the player declines, and whether it follows a clock
// that ran out.
struct PanelAddTimeContext {
    EmptyCallback cancleCallback;
    bool bTimeEnd = false;
    PanelAddTimeContext() = default;
    PanelAddTimeContext(EmptyCallback cancel, bool timeEnd) : cancleCallback(std::move(cancel)), bTimeEnd(timeEnd) {}
};

// The small-man add-time offer: what runs when the player declines.
struct PanelAddTimeSmallManContext {
    std::function<void()> callback;
    PanelAddTimeSmallManContext() = default;
    explicit PanelAddTimeSmallManContext(std::function<void()> cb) : callback(std::move(cb)) {}
};

// The flying-saucer revive: what runs after a revive, and after a decline or the end of
// the countdown.
struct PanelMode19ReviveContext {
    EmptyCallback reviveCallback;
    EmptyCallback closeCallback;
    PanelMode19ReviveContext() = default;
    PanelMode19ReviveContext(EmptyCallback revive, EmptyCallback close)
        : reviveCallback(std::move(revive)), closeCallback(std::move(close)) {}
};

// The extra payout after a money machine's sale: the payout on offer, which the popup
// multiplies in place.
struct PanelOutputMoneyContext {
    ItemMoney moneyItem;
    PanelOutputMoneyContext() = default;
    explicit PanelOutputMoneyContext(ItemMoney money) : moneyItem(std::move(money)) {}
};

namespace stage_panels {
inline constexpr const char* PANEL_RESULT_SUCCESS = "PanelResultSuccess";
inline constexpr const char* PANEL_DUI_ZHAN_SUC = "PanelDuiZhanSuc";
inline constexpr const char* PANEL_SUPER_REVIVE = "PanelSuperRevive";
inline constexpr const char* PANEL_ADD_TIME_SMALL_MAN = "PanelAddTimeSmallMan";
inline constexpr const char* PANEL_MODE19_REVIVE = "PanelMode19Revive";
inline constexpr const char* PANEL_ADD_TIME = "PanelAddTime";
} // namespace stage_panels
