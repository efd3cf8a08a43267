// The boss fights' arithmetic: the clock totals per mode, the hit points in single
// precision, the damage, the throw count rule and the dinner's dish table.
#include "modes/boss/BossRules.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(BossRules, ClockTotalsPerMode) {
    struct Case { int mode, timer, forever, remote, total; };
    for (const Case& c : {Case{14, 60, 7, 30, 60}, Case{20, 95, 7, 30, 95}, Case{24, 60, 7, 30, 60},
                          Case{26, 60, 7, 30, 67}, Case{28, 65, 5, 30, 70},
                          // Mode 22 runs on the remote value; a value that is no clock falls back.
                          Case{22, 60, 7, 45, 45}, Case{22, 60, 7, 0, 30}, Case{22, 60, 7, -5, 30}})
        EXPECT_EQ(boss::clockTotal(c.mode, c.timer, c.forever, c.remote), c.total) << "mode " << c.mode;
}

TEST(BossRules, TheTimeRatioNeverDividesByZero) {
    EXPECT_FLOAT_EQ(boss::leftTimeRatio(30, 120), 0.25f);
    EXPECT_FLOAT_EQ(boss::leftTimeRatio(5, 0), 0.0f);
    EXPECT_FLOAT_EQ(boss::leftTimeRatio(-3, 60), 0.0f);
}

TEST(BossRules, HitPointsAreTheEatTargetRoundedUpInSinglePrecision) {
    EXPECT_EQ(boss::hitPoints(80, 250), 200); // a whole product is taken unchanged
    EXPECT_EQ(boss::hitPoints(80, 18), 15);   // 14.4 -> 15
    EXPECT_EQ(boss::hitPoints(70, 10), 7);    // 0.7f x 10 is 7 in single precision
    EXPECT_EQ(boss::hitPoints(33, 3), int(std::ceil(33.0f / 100.0f * 3.0f)));
    EXPECT_EQ(boss::hitPoints(80, 0), 1);     // no objects: never a zero divisor
}

TEST(BossRules, DamageIsPowerTimesFactorTimesPoints) {
    EXPECT_FLOAT_EQ(boss::damage(1.0f, 0.0f, 200), 200.0f);
    EXPECT_FLOAT_EQ(boss::damage(1.0f, 1.0f, 2 * 2), 8.0f); // two objects of type 2, param2 1
    EXPECT_FLOAT_EQ(boss::damage(1.4f, 0.2f, 10), 1.4f * (1.2f * 10.0f));
}

TEST(BossRules, HitPointPercentIsFlooredAndClamped) {
    EXPECT_EQ(boss::hpPercent(0.999f), 99);
    EXPECT_EQ(boss::hpPercent(1.5f), 100);
    EXPECT_EQ(boss::hpPercent(-0.2f), 0);
}

TEST(BossRules, ThrowCountRule) {
    int lo = 0, hi = 0;
    const auto spy = [&](int a, int b) { lo = a; hi = b; return b; };
    EXPECT_EQ(boss::throwCount(5, spy), 5); // random(2, 10), at most the 5 held
    EXPECT_EQ(lo, 2);
    EXPECT_EQ(hi, 10);
    EXPECT_EQ(boss::throwCount(30, spy), 18); // random(2, 18)
    EXPECT_EQ(hi, 18);
    EXPECT_EQ(boss::throwCount(1, spy), 1);
    EXPECT_EQ(boss::throwCount(30, [](int a, int) { return a; }), 2);
    EXPECT_EQ(boss::throwCount(0, spy), 0);
}

TEST(BossRules, DishesByDamagePercent) {
    struct Case { int p, n; };
    for (const Case& c : {Case{0, 0}, Case{9, 0}, Case{10, 1}, Case{19, 1}, Case{59, 5}, Case{60, 6}, Case{64, 6},
                          Case{65, 7}, Case{94, 12}, Case{99, 13}, Case{100, 14}, Case{150, 14}})
        EXPECT_EQ(boss::dishesFor(c.p), c.n) << c.p;
}

TEST(BossRules, OnlyLocalIconsAreShown) {
    EXPECT_TRUE(boss::isLocalIcon("ui://base/icon_boss14_eat1"));
    EXPECT_TRUE(boss::isLocalIcon("Assets/Game/res/icon.png"));
    EXPECT_FALSE(boss::isLocalIcon("http://example.com/a.png"));
    EXPECT_FALSE(boss::isLocalIcon("Assets/../../etc/passwd"));
    EXPECT_FALSE(boss::isLocalIcon("/tmp/a.png"));
}

} // namespace
