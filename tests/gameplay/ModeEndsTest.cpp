// The stage controller's end of the small-man mode: the remote offer count is the number
// of add-time offers a play gets (-1 and 0: none), and the score dialog's text.
#include "gameplay/stage/stageBase.h"

#include "framework/config/cop_db.h"

#include <gtest/gtest.h>

namespace {

int offersInAPlay(int setting) {
    db::cop_db::mode18_add_time_count = setting;
    int offers = 0;
    while (offers < 100 && stageBase::offersMoreSmallManTime(offers)) ++offers;
    db::cop_db::resetDefaults();
    return offers;
}

TEST(ModeEnds, TheSmallManOfferCountIsTheNumberOfOffers) {
    struct Case { int setting, offers; };
    for (const Case c : {Case{-1, 0}, Case{0, 0}, Case{1, 1}, Case{3, 3}})
        EXPECT_EQ(offersInAPlay(c.setting), c.offers) << c.setting;
    EXPECT_EQ(offersInAPlay(db::cop_db::mode18_add_time_count), 1); // the default
}

TEST(ModeEnds, TheGameOverTextCarriesTheScore) {
    EXPECT_EQ(stageBase::gameOverText(56), "游戏结束，你本次得分56");
    EXPECT_EQ(stageBase::gameOverText(0), "游戏结束，你本次得分0");
}

} // namespace
