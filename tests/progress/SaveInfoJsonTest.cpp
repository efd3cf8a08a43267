// The saved form of the progress record: member order, round trip, damaged members.
#include "progress/mgrGameSaveInfo.h"

#include <gtest/gtest.h>

namespace {

// Pins the saved JSON form of mgrGameSaveInfo from three sides: what toJson writes for a fresh
// record, what survives a dump followed by fromJson, and how fromJson treats bad input. Damage
// inside one member costs that member or entry, is reported through the optional list, and leaves
// the rest of the record usable. Text that does not hold a JSON object at all throws instead. The
// tests share no state, so each builds its own record or text.
TEST(SaveInfoJson, WritesAll45MembersInFieldOrder) {
    mgrGameSaveInfo s;
    auto j = s.toJson();
    std::vector<std::string> names;
    for (auto it = j.begin(); it != j.end(); ++it) names.push_back(it.key());
    // Both sides are ordered vectors, so adding, renaming or moving a member fails here. Spellings
    // such as "holeCapatictyLevel" are the saved keys themselves; correcting one changes the
    // format.
    const std::vector<std::string> want = {
        "stageId", "modeToStageIdDict", "modeToScoreDict", "modeToPlayerItemMoneyDict",
        "energyInfiniteAdLookedCount", "lastEnergyInfiniteTime", "lastAutoAlertLimitLessStackTime", "usingSkinId",
        "unlockedSkinIdDict", "sumScore", "currScore", "holeSpeedLevel", "holeCapatictyLevel", "holeScaleLevel",
        "holeTimeLevel", "holePowerLevel", "holeRealSpeedLevel", "holeRealCapatictyLevel", "holeRealScaleLevel",
        "holeRealTimeLevel", "holeRealPowerLevel", "holeSpeedLevelModeDict", "holeCapatictyLevelModeDict",
        "holeScaleLevelModeDict", "holeTimeLevelModeDict", "holePowerLevelModeDict", "holeRealSpeedLevelModeDict",
        "holeRealCapatictyLevelModeDict", "holeRealScaleLevelModeDict", "holeRealTimeLevelModeDict",
        "holeRealPowerLevelModeDict", "bVibrate", "playerItemMoney", "chest1OpenTime", "chest2OpenTime",
        "chest3OpenTime", "chestIdToAlertCountsDict", "playedMainGameCount", "skinInfoDict", "stageAttemptDict",
        "stageMaxEnergyDict", "bBigScaleView", "curHoleAdIndex", "mainGameGotKeyCount", "bReceivedLaunchReward"};
    EXPECT_EQ(names, want);
    // Absent maps and references are written as null.
    EXPECT_TRUE(j["modeToScoreDict"].is_null());
    EXPECT_TRUE(j["playerItemMoney"].is_null());
}

TEST(SaveInfoJson, RoundTripKeepsValuesAndMapOrder) {
    mgrGameSaveInfo s;
    s.stageId = 7;
    s.modeToStageIdDict.emplace();
    // "14" goes in before "0" on purpose: sorting by text or by number would put "0" first, so the
    // keys() check at the end can tell insertion order from sorted order.
    s.modeToStageIdDict->set("14", "70003");
    s.modeToStageIdDict->set("0", "12");
    s.modeToScoreDict.emplace();
    s.modeToScoreDict->set("3", {1.5f, 0.1f});
    s.modeToPlayerItemMoneyDict.emplace();
    s.modeToPlayerItemMoneyDict->set("0", ItemMoney{1.235f, "K"});
    s.modeToPlayerItemMoneyDict->set("14", ItemMoney{10, ""});
    s.lastEnergyInfiniteTime = 63900000000LL; // beyond 32 bits
    s.currScore = 0.1f;
    s.holeSpeedLevelModeDict.emplace();
    s.holeSpeedLevelModeDict->set("0", 4);
    s.bVibrate = true;
    s.playerItemMoney = ItemMoney{999.999f, "AZY"};
    s.skinInfoDict.emplace();
    s.skinInfoDict->set("601", SkinInfo{601, true, 2, 3});
    s.stageMaxEnergyDict.emplace();
    s.stageMaxEnergyDict->set("130001", EnergyInfo{55, 0.75f});
    s.bReceivedLaunchReward = true;

    std::string text = s.toJson().dump();
    EXPECT_NE(text.find("\"pirce\":1.235"), std::string::npos) << text; // short float form
    std::vector<std::string> bad;
    mgrGameSaveInfo back = mgrGameSaveInfo::fromJson(text, &bad);
    EXPECT_TRUE(bad.empty());
    EXPECT_EQ(back, s);
    EXPECT_EQ(back.modeToStageIdDict->keys(), (std::vector<std::string>{"14", "0"}));
}

TEST(SaveInfoJson, DamagedMembersAreNamedAndTheRestIsKept) {
    const char* text = R"({"stageId":"twelve","usingSkinId":601,"sumScore":1e30,
        "holeSpeedLevelModeDict":{"0":2,"5":"x"},"bVibrate":1,"playerItemMoney":{"pirce":3,"unit":"K"},
        "modeToStageIdDict":{"1":245,"3":"15003"},"modeToPlayerItemMoneyDict":{"0":null,"2":{"pirce":5}},
        "unknownMember":true})";
    std::vector<std::string> bad;
    mgrGameSaveInfo s = mgrGameSaveInfo::fromJson(text, &bad);
    EXPECT_EQ(s.stageId, 0);
    EXPECT_EQ(s.usingSkinId, 601);
    // 1e30 is a valid JSON number but beyond any 64-bit integer; it reads as 0, not as a clamped
    // maximum.
    EXPECT_EQ(s.sumScore, 0);
    // The unreadable entry "5":"x" discards the whole map, even though "0":2 is fine. The money
    // map below differs: its null entry is dropped alone and "2" stays.
    EXPECT_FALSE(s.holeSpeedLevelModeDict.has_value());
    EXPECT_FALSE(s.bVibrate);
    ASSERT_TRUE(s.playerItemMoney);
    EXPECT_EQ(*s.playerItemMoney, (ItemMoney{3, "K"}));
    ASSERT_TRUE(s.modeToStageIdDict);
    EXPECT_EQ(*s.modeToStageIdDict->find("1"), "245"); // a number is taken as its text
    ASSERT_TRUE(s.modeToPlayerItemMoneyDict);
    EXPECT_FALSE(s.modeToPlayerItemMoneyDict->contains("0"));
    EXPECT_EQ(*s.modeToPlayerItemMoneyDict->find("2"), (ItemMoney{5, ""}));
    // Four is also the number of members that lost their value above: stageId, sumScore,
    // holeSpeedLevelModeDict and bVibrate. The assertion must be fatal because bad[0] is read
    // next.
    ASSERT_EQ(bad.size(), 4u);
    EXPECT_NE(bad[0].find("stageId"), std::string::npos);
}

TEST(SaveInfoJson, TextThatIsNoObjectThrows) {
    // "[1,2]", "42" and "null" are valid JSON, so a successful parse is not enough: a top level
    // that is no object has to be refused as well.
    for (const char* text : {"", "{", "[1,2]", "42", "null", "{\"stageId\":1,}"})
        EXPECT_THROW(mgrGameSaveInfo::fromJson(text), nlohmann::json::exception) << text;
}

} // namespace
