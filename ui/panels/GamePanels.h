// The game's secondary panels that other layers open by name: the more-modes panel,
// the skin shop, the settings panel, the guide overlay of the guide engine, and the
// reward panels (timed chests, sign-in, the VIP gift, the golden egg), the channel's
// reward and cross-promotion panels and the game-drawn native ads.
#pragma once

namespace game_panels {

// Registers their openers (ProgressPanels), installs the guide overlay (mgrGuide), the
// cross-promotion icon (ViewServiceHooks) and the native ad panels (AdvNativePanels).
void registerOpeners();

} // namespace game_panels
