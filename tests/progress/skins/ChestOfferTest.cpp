// The offers made during play on the engine clock: the egg offer (dormant by default).
#include "SkinsFixture.h"

#include "framework/config/cop_db.h"
#include "platform/kestle/Time.h"

namespace {

using skins_test::SkinsFixture;

class Offers : public SkinsFixture {
protected:
    // Engine time moves to `t` seconds since launch.
    void until(float t) {
        while (kestle::Time::time() + 0.05f < t) step(0.1f);
    }
};

TEST_F(Offers, EggOfferNeverOpensWithTheDefaultChance) {
    until(60);
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(mgrGame::tryAlertEggDialog());
    EXPECT_TRUE(opened.empty());
}

TEST_F(Offers, EggOfferWaitsForItsStartAndItsGap) {
    db::cop_db::egg_dialog = {100, 10, 3, 10, 20};
    until(19.5f);
    EXPECT_FALSE(mgrGame::tryAlertEggDialog()); // not past the start mark yet
    until(21);
    EXPECT_TRUE(mgrGame::tryAlertEggDialog());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].className, "PanelEgg");
    EXPECT_FALSE(opened[0].context.has_value());
    until(30.5f);
    EXPECT_FALSE(mgrGame::tryAlertEggDialog()); // within 10 s of the last offer
    until(31.5f);
    EXPECT_TRUE(mgrGame::tryAlertEggDialog());

    ProgressPanels::reset(); // no egg panel: nothing is offered
    float last = mgrGame::fEggAlertTime;
    until(50);
    EXPECT_FALSE(mgrGame::tryAlertEggDialog());
    EXPECT_FLOAT_EQ(mgrGame::fEggAlertTime, last);
    EXPECT_TRUE(log().contains("PanelEgg"));
}

} // namespace
