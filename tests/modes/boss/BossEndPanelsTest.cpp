// The end of modes 26 and 28: the boss-damage result first, the lucky chest from its
// callback, and the stage's closing only when the chest closes; a panel that cannot
// open is passed over, so the stage still closes once.
#include "modes/boss/BossPanels.h"

#include "progress/ProgressPanels.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <string>
#include <vector>

namespace {

class BossEndPanels : public ::testing::Test {
protected:
    void SetUp() override { ProgressPanels::reset(); }
    void TearDown() override { ProgressPanels::reset(); }
    void record(const char* name) {
        ProgressPanels::registerPanel(name, [this, name](std::any c) {
            opened.push_back(name);
            contexts.push_back(std::move(c));
        });
    }
    std::vector<std::string> opened;
    std::vector<std::any> contexts;
    int closed = 0;
    std::function<void()> close = [this] { ++closed; };
};

TEST_F(BossEndPanels, TheChestOpensAfterTheResultAndTheStageClosesWithTheChest) {
    record(boss_panels::PANEL_RESULT_MAIN_GAME);
    record(boss_panels::PANEL_PRIZE);
    boss_panels::openMainGameResult(42, close);
    ASSERT_EQ(opened, std::vector<std::string>{boss_panels::PANEL_RESULT_MAIN_GAME});
    const auto result = std::any_cast<PanelResultMainGameContext>(contexts[0]);
    EXPECT_EQ(result.damage, 42);
    result.callback();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], boss_panels::PANEL_PRIZE);
    EXPECT_EQ(closed, 0); // the chest is still open
    const auto prize = std::any_cast<PanelPrizeContext>(contexts[1]);
    EXPECT_EQ(prize.fromIndex, 0);
    ASSERT_TRUE(prize.callback);
    prize.callback();
    EXPECT_EQ(closed, 1);
}

TEST_F(BossEndPanels, PanelsThatCannotOpenArePassedOver) {
    boss_panels::openMainGameResult(10, close); // neither panel is registered
    EXPECT_EQ(closed, 1);
    record(boss_panels::PANEL_RESULT_MAIN_GAME);
    boss_panels::openMainGameResult(10, close);
    std::any_cast<PanelResultMainGameContext>(contexts[0]).callback();
    EXPECT_EQ(closed, 2);
}

} // namespace
