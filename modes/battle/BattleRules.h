// The level rules of the battle mode (13): who swallows whom. A hole of a higher level
// swallows a hole of a lower one; equal levels pass through each other. A computer hole
// of level L swallows the mode's objects whose battle eat type is at most L + 1.
#pragma once

namespace battle {

enum class PlayerContact { Nothing, PlayerSwallowed, EnemySwallowed };

// A computer hole of `enemyLv` touching the player's hole of `playerLv`.
inline PlayerContact playerContact(int enemyLv, int playerLv) {
    if (playerLv < enemyLv) return PlayerContact::PlayerSwallowed;
    if (enemyLv < playerLv) return PlayerContact::EnemySwallowed;
    return PlayerContact::Nothing;
}

inline bool holeSwallowsHole(int killerLv, int victimLv) { return victimLv < killerLv; }

inline bool holeSwallowsObject(int enemyLv, int iBattleEatType) { return iBattleEatType <= enemyLv + 1; }

// The battle clock in seconds, and how far a swallowed hole or object jumps into its
// swallower (local position, jump height, seconds).
constexpr int kBattleSeconds = 120;
constexpr float kSwallowDepth = -5.0f;
constexpr float kSwallowJumpHeight = 1.3f;
constexpr float kSwallowSeconds = 0.5f;

} // namespace battle
