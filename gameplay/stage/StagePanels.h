// The panels the stage controller opens at a stage end, and their contexts. The panel
// classes live in the UI layer above, which registers how each opens under its class
// name (ProgressPanels::registerPanel); the controller opens them by name. Each panel
// runs its `callback` once, when the player leaves it.
#pragma once
#include "progress/ItemMoney.h"

#include <functional>

// The stage result popup: pays `itemMoney` (normalised) and then runs `callback`.
struct PanelResultSuccessContext {
    ItemMoney itemMoney;
    std::function<void()> callback;
};

// The versus-mode win banner.
struct PanelDuiZhanSucContext {
    std::function<void()> callback;
};

namespace stage_panels {
inline constexpr const char* PANEL_RESULT_SUCCESS = "PanelResultSuccess";
inline constexpr const char* PANEL_DUI_ZHAN_SUC = "PanelDuiZhanSuc";
} // namespace stage_panels
