/*
 * Works out the numbers and texts of the boss fights as free functions that keep no state.
 * Randomness comes in through the caller's function, and the one side effect is the warning for an
 * unusable remote clock.
 */
#include "modes/boss/BossRules.h"

#include "platform/kestle/Log.h"

#include <algorithm>
#include <cmath>

namespace boss {

bool isBossMode(int m) { return m == 14 || m == 20 || m == 22 || m == 24 || m == 26 || m == 28; }

int clockTotal(int mode, int levelTimer, int foreverAddTime, int remoteTime) {
    if (mode == 22) {
        if (remoteTime >= 1) return remoteTime;
        kestle::Log::warning("boss: the_fishbossgame_time " + std::to_string(remoteTime) + " is not a clock; " +
                             std::to_string(kDefaultRemoteClock) + " s are used");
        return kDefaultRemoteClock;
    }
    int total = levelTimer;
    if (mode == 26 || mode == 28) total += foreverAddTime;
    return total;
}

float leftTimeRatio(int left, int total) {
    if (total <= 0) return 0.0f;
    return float(std::max(left, 0)) / float(total);
}

int hitPoints(int eatTargetPercent, int stageTotalEat) {
    const float hp = std::ceil(float(eatTargetPercent) / 100.0f * float(stageTotalEat));
    // 50 percent of 41 objects is 20.5, so the boss has 21 hit points.
    return std::max(1, int(hp));
}

float damage(float power, float param2, int points) { return power * ((param2 + 1.0f) * float(points)); }

int hpPercent(float progressLeft) {
    return int(std::floor(std::clamp(progressLeft, 0.0f, 1.0f) * 100.0f));
}

int throwCount(int n, const std::function<int(int, int)>& random) {
    if (n <= 0) return 0;
    // For n = 50 the draw runs from 2 to 30. For n = 5 it runs from 2 to 10 and the min below cuts
    // it to 5.
    const int hi = std::max(10, int(std::floor(double(n) * 0.6)));
    return std::min(n, random(2, hi));
}

float signedOffset(int range, const std::function<int(int, int)>& random) {
    const float r = float(random(0, range)) / 100.0f;
    return random(1, 100) < 51 ? -r : r;
}

int dishesFor(int p) {
    if (p < 10) return 0;
    if (p < 60) return p / 10;
    if (p >= 100) return 14;
    // One dish per 5 percent from here: 60 gives 6, 75 gives 9 and 99 gives 13.
    return 6 + (p - 60) / 5;
}

std::string successText(int mode) {
    if (mode == 14) return "恭喜！\n吃鱼成功~";
    if (mode == 20) return "恭喜！\n吃鸡成功~";
    if (mode == 22) return "恭喜！\n你成功了";
    return {};
}

std::string failureText(int mode) {
    if (mode == 14) return "很遗憾！\n距离吃鱼只差一步~";
    if (mode == 20) return "很遗憾！\n距离吃鸡只差一步~";
    if (mode == 22) return "很遗憾！你失败了!";
    return {};
}

bool isLocalIcon(const std::string& a) {
    if (a.find("..") != std::string::npos) return false;
    return a.rfind("ui://", 0) == 0 || a.rfind("Assets/", 0) == 0;
}

} // namespace boss
