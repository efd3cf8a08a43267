// The arithmetic of the boss fights, kept apart from the view so that every mode's
// fight (and the army fight built on it) shares one reading of it: the eat-phase clock,
// the boss's hit points, the damage of the hits, the size of a throw, the hit-point
// percentage the controls show and the new-year dinner's dish count.
#pragma once
#include <functional>
#include <string>

namespace boss {

// The boss-fight modes: 14, 20, 22, 24, 26 and 28.
bool isBossMode(int mode);

// Seconds of the eat phase. Mode 22 takes the remote value; the others the time level's
// `timer`, plus the permanent extra seconds in modes 26 and 28. A remote value below 1
// falls back to 30 (logged), so the clock always has something to count down.
int clockTotal(int mode, int levelTimer, int foreverAddTime, int remoteTime);
inline constexpr int kDefaultRemoteClock = 30;

// The clock's ratio message: seconds left over the total, 0 when there is no total.
float leftTimeRatio(int left, int total);

// The boss's hit points: percent / 100 x the stage's total eat target, in single
// precision, up to the next whole number; at least 1, so that a stage without objects
// never divides by zero.
int hitPoints(int eatTargetPercent, int stageTotalEat);

// power x ((param2 + 1) x points), in single precision.
float damage(float power, float param2, int points);

// The hit points left as a whole percentage: floor(clamp01(progress) x 100).
int hpPercent(float progressLeft);

// How many of the n swallowed objects a throw button throws: min(n, random(2, max(10,
// floor(n x 0.6)))), where random(a, b) gives a whole number from a to b inclusive.
// 0 when n is 0 or less.
int throwCount(int n, const std::function<int(int, int)>& random);

// A throw's sideways offset: random(0, range) / 100, negative when random(1, 100) is
// below 51.
float signedOffset(int range, const std::function<int(int, int)>& random);

// The new-year dinner dishes earned by a damage percentage (0 to 14).
int dishesFor(int percent);

// The end dialog texts of modes 14, 20 and 22 (empty for other modes).
std::string successText(int mode);
std::string failureText(int mode);

// Icon addresses handed to the controls must be local: "ui://..." or under "Assets/".
bool isLocalIcon(const std::string& address);

} // namespace boss
