// The built game run headless with assets/input/take_chest_reward.json: on the demo
// channel the timed chest offer opens the diamond chest at the first time mark of its
// simulated configuration; the script opens it at once with its video (simulated), and
// takes the reward page's diamonds and skin fragments. The save shows the reward paid
// and the chest idle again, out of the offered list. Then the main game's (mode 26)
// sign-in and VIP gift from its start page: take_sign_reward.json signs the first day
// with the tenfold video, take_vip_gift.json earns the coin gift with its video and takes
// the coins from the fish-boss result.
#include "tests/support/GameRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#ifdef HOLE_GAME_EXE

namespace {

namespace fs = std::filesystem;

TEST(TakeRewards, TheOfferedDiamondChestOpensByVideoAndPaysOnce) {
    const fs::path data = fs::temp_directory_path() / ("hole_chest_" + std::to_string(::getpid()));
    std::string log;
    const std::string script = std::string(HOLE_SOURCE_DIR) + "/assets/input/take_chest_reward.json";
    ASSERT_EQ(hole::test::playInputScript(HOLE_GAME_EXE, data, script, 8880, log), 0) << log;
    hole::test::expectInOrder(log, {"打开:ui://chest/PanelChest True", "---> on_click_button_ad", "调用广告chest_get_item", "广告弹出成功:chest_get_item", "---> on_click_button_receive"});
    // One offer in the run: the later windows are minutes away.
    EXPECT_EQ(log.find("打开:ui://chest/PanelChest", log.find("打开:ui://chest/PanelChest") + 1), std::string::npos);

    const auto bag = hole::test::savedBag(data);
    ASSERT_FALSE(bag.is_null()) << log;
    EXPECT_EQ(bag["1"]["amount"], 100) << "the diamond chest's diamonds";
    EXPECT_EQ(bag["805"]["amount"], 0) << "the ready item is taken back";
    // Six fragments of one of the chest's skins.
    int fragments = 0, kinds = 0;
    for (const char* id : {"1617", "1619", "1622", "1623", "1624", "1625"}) {
        const int n = bag[id]["amount"].get<int>();
        fragments += n;
        kinds += n > 0;
    }
    EXPECT_EQ(fragments, 6) << bag.dump();
    EXPECT_EQ(kinds, 1) << bag.dump();
    const auto save = hole::test::savedGame(data);
    ASSERT_FALSE(save.is_null()) << log;
    EXPECT_EQ(save["chest3OpenTime"], 0) << save.dump();
    EXPECT_TRUE(save["chestIdToAlertCountsDict"].empty()) << "collected, so it can be offered again: " << save.dump();
    fs::remove_all(data);
}

// Both start by unlocking mode 26 through the demo channel and end back on its start page.
kestle::Json playReward(const char* name, const fs::path& data, std::string& log) {
    const std::string script = std::string(HOLE_SOURCE_DIR) + "/assets/input/" + name;
    EXPECT_EQ(hole::test::playInputScript(HOLE_GAME_EXE, data, script, 1200, log), 0) << log;
    return hole::test::savedBag(data);
}

TEST(TakeRewards, TheFirstSignInDayIsTakenTenfoldByVideo) {
    const fs::path data = fs::temp_directory_path() / ("hole_sign_" + std::to_string(::getpid()));
    std::string log;
    const auto bag = playReward("take_sign_reward.json", data, log);
    hole::test::expectInOrder(log, {"广告弹出成功:unlock_game_mode26", "---> on_click_buttonSign", "打开:ui://sign/PanelSign True",
                                    "---> on_click_buttonAd", "广告弹出成功:ad_sign", "---> on_click_buttonSign"});
    ASSERT_FALSE(bag.is_null()) << log;
    EXPECT_EQ(bag["2"]["amount"], 5000) << "day 1's 500 coins, ten times: " << bag.dump();
    const auto sign = hole::test::detail::savedRecordMember(data, "mgrSign");
    ASSERT_TRUE(sign.is_object()) << log;
    EXPECT_EQ(sign["signRecord"], kestle::Json({{"1", true}})) << sign.dump();
    fs::remove_all(data);
}

TEST(TakeRewards, TheCoinVipGiftIsEarnedByItsVideoAndPaidByTheResult) {
    const fs::path data = fs::temp_directory_path() / ("hole_vip_" + std::to_string(::getpid()));
    std::string log;
    const auto bag = playReward("take_vip_gift.json", data, log);
    hole::test::expectInOrder(log, {"广告弹出成功:unlock_game_mode26", "---> on_click_buttonVipGift",
                                    "打开:ui://vipGift/PanelVipGift True", "调用广告ad_vip_gift",
                                    "PanelResultSuccessInFishBoss: the reward 5000", "---> on_click_buttonOk",
                                    "---> on_click_buttonClose"});
    EXPECT_NE(log.find("广告弹出成功:ad_vip_gift"), std::string::npos) << log;
    ASSERT_FALSE(bag.is_null()) << log;
    EXPECT_EQ(bag["2"]["amount"], 5000) << bag.dump();
    EXPECT_EQ(bag["903"]["amount"], 1) << "the gift's one video, counted and kept: " << bag.dump();
    fs::remove_all(data);
}

} // namespace

#endif
