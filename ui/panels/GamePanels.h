// The game's secondary panels that other layers open by name: the more-modes panel,
// the skin shop, the settings panel, the guide overlay of the guide engine, and the
// reward panels (timed chests, sign-in, the VIP gift, the golden egg).
#pragma once

namespace game_panels {

// Registers their openers (ProgressPanels) and installs the guide overlay (mgrGuide).
void registerOpeners();

} // namespace game_panels
