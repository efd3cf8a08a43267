// The boss modes' dormant scale purchase: its ring reads the money before the purchase
// over the cost, both in one unit.
#include "gameplay/hole/playerHoleRealScript.h"

#include <gtest/gtest.h>

namespace {

TEST(FishBossRadiusUp, TheRingRatioBringsBothAmountsToOneUnit) {
    struct Case { ItemMoney money, cost; float ratio; };
    for (const Case& c : {Case{{500, "K"}, {1, "M"}, 0.5f}, Case{{2, "M"}, {500, "K"}, 1.0f},
                          Case{{250, ""}, {1, "K"}, 0.25f}, Case{{900, "M"}, {1, "T"}, 0.0009f},
                          // More than 3 steps apart: 0; nothing to pay: full.
                          Case{{999, "K"}, {1, "A"}, 0.0f}, Case{{1, "K"}, {0, ""}, 1.0f}})
        EXPECT_NEAR(playerHoleRealScript::moneyRatio(c.money, c.cost), c.ratio, 1e-6f)
            << c.money.pirce << c.money.unit << " / " << c.cost.pirce << c.cost.unit;
}

} // namespace
