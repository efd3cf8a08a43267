// The demo channel's leaderboard: each command as request -> exact reply text (member
// order is part of the reply), played in order over one module.
#include "tests/qksdk/Modules/QKModuleDemoTestEnv.h"

namespace {

using Json = nlohmann::ordered_json;
using sdktest::DemoTest;

// A step runs on the ranks left by the steps before it, so moving or dropping one changes the text
// that later steps must expect.
struct Step {
    const char* cmd;
    const char* data;
    // The reply path, a space and the compact JSON dump, as askText() builds it; a command with no
    // reply or with several yields an empty text there and so cannot match.
    const char* reply;
};

class DemoRankTest : public DemoTest {
protected:
    // Call create() first: the steps reach the module through the dispatcher, and run() does not
    // make one.
    void run(const std::vector<Step>& steps) {
        // EXPECT lets the later steps go on after a mismatch, so one wrong step can bring
        // follow-up failures; look at the lowest step index first.
        for (size_t i = 0; i < steps.size(); ++i)
            EXPECT_EQ(askText(steps[i].cmd, steps[i].data), steps[i].reply) << "step " << i << ": " << steps[i].cmd;
    }
};

// 2026-03-02 10:00 UTC in ms is the fixed clock, so rank periods read exactly.
TEST_F(DemoRankTest, RanksAnswerAsTheChannelDoes) {
    create();
    // The scores become a 10, b 5 then 20, c 20; the report without a uid is answered with code 0
    // and not counted, hence 3 users. By score the range list reads b, c, a and leaves out range
    // 9, while an unknown uid gets an empty object. The uid lookups give tied scores the same
    // place, so c has rank 1 there but "2" in the range list; rank is a number in the first and
    // text in the second.
    run({
        {"/c/getRankInfo", R"({"rankId":"r","userData":"u","isLast":true})",
         R"(/c/getRankInfoResult {"code":1,"msg":"success","userData":"u","rankId":"r","isLast":true,"info":{"startTime":1772445600000,"endTime":1772445601000,"periods":1,"userCount":0}})"},
        {"/c/reportUserInfoInRank", R"({"rankId":"r","userInfo":{"uid":"a","score":"10","name":"A"}})",
         R"(/c/reportUserInfoInRankResult {"userData":"","userInfo":{"uid":"a","score":"10","name":"A"},"rankId":"r","code":1,"msg":"success"})"},
        {"/c/reportUserInfoInRank", R"({"rankId":"r","userInfo":{"uid":"b","score":"5"}})",
         R"(/c/reportUserInfoInRankResult {"userData":"","userInfo":{"uid":"b","score":"5"},"rankId":"r","code":1,"msg":"success"})"},
        // The same uid again: one entry, the later score and data.
        {"/c/reportUserInfoInRank", R"({"rankId":"r","userInfo":{"uid":"b","score":"20"}})",
         R"(/c/reportUserInfoInRankResult {"userData":"","userInfo":{"uid":"b","score":"20"},"rankId":"r","code":1,"msg":"success"})"},
        {"/c/reportUserInfoInRank", R"({"rankId":"r","userInfo":{"uid":"c","score":"20"}})",
         R"(/c/reportUserInfoInRankResult {"userData":"","userInfo":{"uid":"c","score":"20"},"rankId":"r","code":1,"msg":"success"})"},
        {"/c/reportUserInfoInRank", R"({"rankId":"r","userInfo":{"score":"1"}})",
         R"(/c/reportUserInfoInRankResult {"userData":"","userInfo":{"score":"1"},"rankId":"r","code":0,"msg":"failed"})"},
        {"/c/getUserNumInRank", R"({"rankIds":["r","new"]})",
         R"(/c/getUserNumInRankResult {"code":1,"msg":"success","userData":"","isLast":false,"rankIds":["r","new"],"info":{"r":3,"new":0}})"},
        {"/c/getUserInfoByIdListInRank", R"({"rankId":"r","uidList":["a","b","zz"]})",
         R"(/c/getUserInfoByIdListInRankResult {"code":1,"msg":"get success","userData":"","rankId":"r","uidList":["a","b","zz"],"isLast":false,"userInfoList":{"a":{"uid":"a","score":"10","name":"A","rank":3},"b":{"uid":"b","score":"20","rank":1},"zz":{}}})"},
        {"/c/getUserInfoListByRankId", R"({"rankId":"r","rangeIds":["1","2","3","9"]})",
         R"(/c/getUserInfoListByRankIdResult {"code":1,"msg":"get success","userData":"","rankId":"r","rangeIds":["1","2","3","9"],"isLast":false,"userInfoList":{"1":{"uid":"b","score":"20","rank":"1"},"2":{"uid":"c","score":"20","rank":"2"},"3":{"uid":"a","score":"10","name":"A","rank":"3"}}})"},
        // Lookups answer with copies: the stored entries did not take "rank".
        {"/c/getUserInfoByIdInRank", R"({"rankId":"r","uid":"c","isLast":true})",
         R"(/c/getUserInfoByIdInRank {"code":1,"msg":"success","userData":"","isLast":true,"rankId":"r","info":{"uid":"c","score":"20","rank":1}})"},
        {"/c/getUserInfoByIdInRank", R"({"rankId":"r"})",
         R"(/c/getUserInfoByIdInRank {"code":0,"msg":"uid 为空 或 rankid 未配置","userData":"","rankId":"r","uid":"","isLast":false,"userInfo":{}})"},
        {"/c/getUserInfoByIdListInRank", R"({"rankId":"r"})",
         R"(/c/getUserInfoByIdListInRankResult {"code":0,"msg":"uidList 为空或rankId为空","userData":"","rankId":"r","uidList":[],"isLast":false,"userInfoList":{}})"},
        {"/c/getUserInfoListByRankId", R"({"rangeIds":["1"]})",
         R"(/c/getUserInfoListByRankIdResult {"code":0,"msg":"rankId is empty","userData":"","rankId":"","rangeIds":["1"],"isLast":false,"userInfoList":[]})"},
    });
    // Reads the module's own map, where the reported userInfo sits under "data", to see that no
    // lookup wrote its computed place into it.
    EXPECT_FALSE(demo().rankDataMap["r"]["a"]["data"].contains("rank"));
}

TEST_F(DemoRankTest, ScoreBatchesApplyWholeOrNotAtAll) {
    create();
    ask("/c/reportUserInfoInRank", Json::parse(R"({"rankId":"r","userInfo":{"uid":"a","score":"1"}})"));
    // Reporting accepts a score text that is no number; the batch below counts it as 0, so s goes
    // from "abc" to "5".
    ask("/c/reportUserInfoInRank", Json::parse(R"({"rankId":"r","userInfo":{"uid":"s","score":"abc"}})"));
    // This is 47 below the largest 32-bit int, so adding 1000 must stop at 2147483647 instead of
    // wrapping.
    ask("/c/reportUserInfoInRank", Json::parse(R"({"rankId":"r","userInfo":{"uid":"m","score":"2147483600"}})"));
    // The final list also proves the refusals: a ends at 1 + 5 + 0 = 6, being listed twice in the
    // accepted batch with "abc" adding 0. Had one refused batch added its 5, the score would be
    // 11.
    run({
        // "zz" is not in the rank: nothing changes, "a" keeps its score.
        {"/c/modifyScoreByArray", R"({"info":{"rankid":"r","uids":["a","zz"],"scores":["5","1"]}})",
         R"(/c/modifyScoreByArrayResult {"code":0,"msg":"uid为zz的数据不存在无法添加分数","userData":"","info":{"rankid":"r","uids":["a","zz"],"scores":["5","1"]}})"},
        {"/c/modifyScoreByArray", R"({"info":{"rankid":"r","uids":["a"],"scores":["5","1"]}})",
         R"(/c/modifyScoreByArrayResult {"code":0,"msg":"info uids 或 scores 或 rankid 为空 或uid数量和score数量不一致","userData":"","info":{"rankid":"r","uids":["a"],"scores":["5","1"]}})"},
        {"/c/modifyScoreByArray", R"({"info":{"rankid":"r","uids":["a","a","s","m"],"scores":["5","abc","5","1000"]},"userData":"x"})",
         R"(/c/modifyScoreByArrayResult {"code":1,"msg":"success","userData":"x","info":{"rankid":"r","uids":["a","a","s","m"],"scores":["5","abc","5","1000"]}})"},
        {"/c/getUserInfoListByRankId", R"({"rankId":"r","rangeIds":["1","2","3"]})",
         R"(/c/getUserInfoListByRankIdResult {"code":1,"msg":"get success","userData":"","rankId":"r","rangeIds":["1","2","3"],"isLast":false,"userInfoList":{"1":{"uid":"m","score":"2147483647","rank":"1"},"2":{"uid":"a","score":"6","rank":"2"},"3":{"uid":"s","score":"5","rank":"3"}}})"},
    });
}

TEST_F(DemoRankTest, DataUpdatesRefuseUnknownUsers) {
    create();
    ask("/c/reportUserInfoInRank", Json::parse(R"({"rankId":"r","userInfo":{"uid":"a","score":"1"}})"));
    // After the accepted update a still has its uid and score, though the new data held only x.
    // Refusals put userData before rankId and the accepted reply puts it after; the exact text
    // comparison holds the module to both orders.
    run({
        {"/c/updateRankUserData", R"({"rankId":"r","data":{"uidArray":["a","ghost"],"dataArray":[{"x":1},{"x":2}]}})",
         R"(/c/updateRankUserDataResult {"code":0,"msg":"uid为ghost的数据不存在无法更新数据","userData":"","rankId":"r"})"},
        {"/c/updateRankUserData", R"({"rankId":"r","data":{"uidArray":["a"]}})",
         R"(/c/updateRankUserDataResult {"code":0,"msg":"data ,uidArray 或 dataArray为 null 或uidArray和dataArray数量不一致","userData":"","rankId":"r"})"},
        {"/c/updateRankUserData", R"({"rankId":"r","data":{"uidArray":["a"],"dataArray":[{"x":1}]}})",
         R"(/c/updateRankUserDataResult {"code":1,"msg":"success","rankId":"r","userData":""})"},
        {"/c/getUserInfoByIdInRank", R"({"rankId":"r","uid":"a"})",
         R"(/c/getUserInfoByIdInRank {"code":1,"msg":"success","userData":"","isLast":false,"rankId":"r","info":{"x":1,"uid":"a","score":"1","rank":1}})"},
    });
    // Asked with contains(), because operator[] on the uid would itself add the entry.
    EXPECT_FALSE(demo().rankDataMap["r"].contains("ghost"));
}

TEST_F(DemoRankTest, EqualScoresFollowTheExchangeSort) {
    create();
    // The expected order fits an exchange sort over a 1, b 1, c 2: equal a and b are not swapped,
    // then a changes places with c, giving c, b, a. A stable sort would give c, a, b.
    for (const char* u : {R"({"uid":"a","score":"1"})", R"({"uid":"b","score":"1"})", R"({"uid":"c","score":"2"})"})
        ask("/c/reportUserInfoInRank", {{"rankId", "q"}, {"userInfo", Json::parse(u)}});
    // The three strings become a JSON array, and the reply keys its list by these range ids, not
    // by uid.
    auto list = ask("/c/getUserInfoListByRankId", {{"rankId", "q"}, {"rangeIds", {"1", "2", "3"}}})[0].data["userInfoList"];
    EXPECT_EQ(list["1"]["uid"], "c");
    EXPECT_EQ(list["2"]["uid"], "b");
    EXPECT_EQ(list["3"]["uid"], "a");
}

} // namespace
