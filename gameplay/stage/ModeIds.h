// The game mode numbers (mgrGame::usingModeId) that the hole gameplay treats apart.
#pragma once

namespace gameplay {

inline constexpr int kCleanerMode = 7;
inline constexpr int kDonutMode = 12;

// The boss-fight modes: 14, 20, 22, 24, 26 and 28.
constexpr bool isBossMode(int m) { return m == 14 || m == 20 || m == 22 || m == 24 || m == 26 || m == 28; }

} // namespace gameplay
