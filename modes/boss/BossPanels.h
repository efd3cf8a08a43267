// The result panels the boss fights end with, and their contexts. The panel classes
// live in the UI layer above, which registers how each opens under its class name
// (ProgressPanels::registerPanel); the boss view and the main game panel open them by
// name. Each runs its continuation once, when the player leaves it.
#pragma once
#include <functional>

// The boss-damage result of modes 26 and 28: pays floor(damage / 100 x param3) coins.
struct PanelResultMainGameContext {
    std::function<void()> callback;
    int damage = 0; // the stage's whole eaten percentage, 0 to 100
};

// The fish-boss result. Opened without a context in modes 14 and 20 (it pays from the
// stage price and score); with one in modes 24, 26 and 28 (it pays moneyNum coins).
struct PanelResultSuccessInFishBossContext {
    bool bHideTitle = false;
    std::function<void()> cb;
    int moneyNum = 0;
};

// The lucky chest: fromIndex 1 (after its ad) or 2 (opened with the keys of mode 26)
// gives six free opens, 2 also clears the collected keys; anything else 1 to 3. The
// callback runs when it closes.
struct PanelPrizeContext {
    int fromIndex = 0;
    std::function<void()> callback;
};

namespace boss_panels {
inline constexpr const char* PANEL_RESULT_MAIN_GAME = "PanelResultMainGame";
inline constexpr const char* PANEL_RESULT_SUCCESS_IN_FISH_BOSS = "PanelResultSuccessInFishBoss";
inline constexpr const char* PANEL_PRIZE = "PanelPrize";

// The end of modes 26 and 28: the boss-damage result, then the lucky chest, then
// `close`. A panel that cannot open is passed over, so `close` always runs once.
void openMainGameResult(int damage, const std::function<void()>& close);
} // namespace boss_panels
