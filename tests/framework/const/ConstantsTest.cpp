/*
 * Pins the game constants: a mode's lock item is the text of 500 plus its number, so mode 31 gives
 * "531".
 */
#include <gtest/gtest.h>

#include "framework/const/GAME_MODE_TYPE.h"
#include "framework/const/ITEM_CHANGE_REASON.h"
#include "framework/const/ITEM_ID.h"

TEST(ConstantsTest, ModeLockItemsFollowFiveHundredPlusMode) {
    EXPECT_EQ(ITEM_ID::gameModeLock(GAME_MODE_TYPE::common), ITEM_ID::GAME_MODE0);
    EXPECT_EQ(ITEM_ID::gameModeLock(GAME_MODE_TYPE::CoinShoot), "531");
    EXPECT_STREQ(ITEM_ID::GAME_MODE31, "531");
    EXPECT_EQ(std::size(GAME_MODE_TYPE::all), 29u);
    EXPECT_EQ(ITEM_CHANGE_REASON::PRIZE, 7);
}
