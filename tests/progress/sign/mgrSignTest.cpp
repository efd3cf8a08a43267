// The five-day sign-in: the due day across restarts on the fixed clock, the move from
// the older store, the saved text, repeated signings and unreadable saves.
#include "progress/sign/mgrSign.h"

#include "tests/progress/ProgressFixture.h"

#include <nlohmann/json.hpp>

using progress_test::ProgressFixture;

namespace {

// Drives mgrSign over a clock that moves only through advance, in seconds. Signing marks a day in
// the record and stamps the time; the due day moves on only in loadRecord, when a later calendar
// day has come and the due day is signed. Tests therefore pair advance with restart to reach the
// next day. The older store, a count with a last time, is turned into day marks by the same load.
constexpr int64_t kDay = 24 * 3600;

class SignTest : public ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        mgrSign::reset();
    }
    void TearDown() override {
        mgrSign::reset();
        ProgressFixture::TearDown();
    }
    // A start of the app: the behaviour loads its record.
    void restart() { mgrSign::loadRecord(); }
    // Days run from 1 to 5 while the vector starts at 0, so entry 0 is day 1.
    static std::vector<bool> canSignDays() {
        std::vector<bool> out;
        for (int d = 1; d <= 5; ++d) out.push_back(mgrSign::isCanSignByDay(d));
        return out;
    }
};

} // namespace

TEST_F(SignTest, FreshInstallHasDayOneDueAndSavesNothing) {
    restart();
    EXPECT_EQ(mgrSign::getCurDay(), 1);
    EXPECT_EQ(canSignDays(), (std::vector<bool>{true, false, false, false, false}));
    EXPECT_FALSE(mgrSign::isAllSigned());
    EXPECT_FALSE(mgrSign::isAllDaysSigned());
    EXPECT_EQ(mgrSign::get5Signin(), (mgrSign::RecoreSignInfo{0, 0}));
    EXPECT_EQ(saved(mgrSign::SAVE_KEY), "");
}

TEST_F(SignTest, FiveDaysOneADayAcrossRestartsThenNothingEver) {
    restart();
    for (int day = 1; day <= 5; ++day) {
        SCOPED_TRACE(day);
        EXPECT_EQ(mgrSign::getCurDay(), day);
        ASSERT_TRUE(mgrSign::isCanSignByDay(day));
        ASSERT_TRUE(mgrSign::setSign(day));
        EXPECT_TRUE(mgrSign::isSigned(day));
        EXPECT_EQ(mgrSign::getLastSignTime(), now());
        // Nothing more today, in this run or after a restart on the same day.
        EXPECT_TRUE(mgrSign::isAllSigned());
        // A round moves the clock 25 hours, so signing drifts one hour later each day. Day 4 is
        // signed 3 hours past the starting time of day and checked at 4 hours past it, so the
        // fixed clock must start more than 4 hours before midnight, or this restart would already
        // move the due day.
        advance(3600);
        restart();
        EXPECT_EQ(mgrSign::getCurDay(), day);
        EXPECT_TRUE(mgrSign::isAllSigned());
        // The next calendar day.
        advance(kDay);
        restart();
    }
    for (int later = 0; later < 3; ++later) {
        EXPECT_TRUE(mgrSign::isAllSigned());
        // The due day stops at 5, the last of the series, and does not run on to 6.
        EXPECT_EQ(mgrSign::getCurDay(), 5);
        advance(kDay);
        restart();
    }
}

TEST_F(SignTest, KeepingTheAppRunningAcrossMidnightDoesNotMoveTheDueDay) {
    restart();
    ASSERT_TRUE(mgrSign::setSign(1));
    // Time passes without a load, so day 1 stays the due day and day 2 is not offered until the
    // restart below.
    advance(kDay);
    EXPECT_EQ(mgrSign::getCurDay(), 1);
    EXPECT_TRUE(mgrSign::isAllSigned());
    restart();
    EXPECT_EQ(mgrSign::getCurDay(), 2);
    EXPECT_TRUE(mgrSign::isCanSignByDay(2));
}

TEST_F(SignTest, SavedTextKeepsMemberOrderAndNulls) {
    restart();
    ASSERT_TRUE(mgrSign::setSign(1));
    // The text is compared whole, so member order matters. Signing by day leaves the older
    // 5_signin entry at 0 and 0 and writes only the newer members.
    EXPECT_EQ(saved(mgrSign::SAVE_KEY), R"({"sign_data":{"5_signin":{"count":0,"lastTime":0}},"signRecord":{"1":true},)"
                                        R"("curDay":1,"lastSignTime":)" + std::to_string(now()) + "}");
    // Maps that were never filled are written as null, not left out.
    mgrSign::SaveInfo none;
    EXPECT_EQ(mgrSign::toJsonText(none), R"({"sign_data":null,"signRecord":null,"curDay":0,"lastSignTime":0})");
}

TEST_F(SignTest, OlderStoreBecomesTheDayRecord) {
    struct Case {
        int count;
        int64_t lastTimeAgo;
        int curDay;
        std::vector<bool> canSign;
    };
    // The due day is the old count plus one, at most 5: 3 gives day 4, while 5 and 9 both give day
    // 5, already signed. A gap skips nothing: one signing three days ago still makes day 2 due.
    const Case cases[] = {
        {3, kDay, 4, {false, false, false, true, false}},
        {5, kDay, 5, {false, false, false, false, false}},
        {1, 3 * kDay, 2, {false, true, false, false, false}},
        {9, kDay, 5, {false, false, false, false, false}}, // more days than the series has
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        mgrSign::reset();
        int64_t last = now() - c.lastTimeAgo;
        setSaved(mgrSign::SAVE_KEY, R"({"sign_data":{"5_signin":{"count":)" + std::to_string(c.count) +
                                        R"(,"lastTime":)" + std::to_string(last) + "}}}");
        restart();
        EXPECT_EQ(mgrSign::getCurDay(), c.curDay);
        EXPECT_EQ(mgrSign::getLastSignTime(), last);
        EXPECT_EQ(canSignDays(), c.canSign);
        for (int d = 1; d <= 5; ++d) EXPECT_EQ(mgrSign::isSigned(d), d <= c.count) << d;
        // Saved in the new form, and loading that again changes nothing.
        auto j = nlohmann::ordered_json::parse(saved(mgrSign::SAVE_KEY));
        EXPECT_TRUE(j["signRecord"].is_object());
        // The second load finds signRecord present and must keep it; converting again or moving
        // the due day would show up as a difference here.
        mgrSign::SaveInfo before = mgrSign::currSaveInfo;
        restart();
        EXPECT_EQ(mgrSign::currSaveInfo, before);
    }
}

TEST_F(SignTest, RepeatedSigningOfADayChangesNothing) {
    restart();
    ASSERT_TRUE(mgrSign::setSign(1));
    int64_t signedAt = mgrSign::getLastSignTime();
    std::string text = saved(mgrSign::SAVE_KEY);
    // Moves the clock so that a refused signing that still stamped the time or saved would be
    // noticed. Days 0 and 6 lie just outside the valid range of 1 to 5.
    advance(60);
    EXPECT_FALSE(mgrSign::setSign(1));
    EXPECT_FALSE(mgrSign::setSign(0));
    EXPECT_FALSE(mgrSign::setSign(6));
    EXPECT_EQ(mgrSign::getLastSignTime(), signedAt);
    EXPECT_EQ(saved(mgrSign::SAVE_KEY), text);
}

TEST_F(SignTest, SigningAheadLeavesTheDueDay) {
    restart();
    // setSign accepts a day that is not due. The due day waits for its own signing, so the next
    // day still offers day 1, and day 3 is refused as already signed.
    ASSERT_TRUE(mgrSign::setSign(3)); // a video-paid day ahead
    EXPECT_EQ(mgrSign::getCurDay(), 1);
    advance(kDay);
    restart();
    EXPECT_EQ(mgrSign::getCurDay(), 1);
    EXPECT_TRUE(mgrSign::isCanSignByDay(1));
    EXPECT_FALSE(mgrSign::isCanSignByDay(3));
}

TEST_F(SignTest, OlderStoreRules) {
    restart();
    EXPECT_TRUE(mgrSign::isCanSign());
    mgrSign::set5Signin(0);
    EXPECT_EQ(saved(mgrSign::SAVE_KEY), "");
    mgrSign::set5Signin(2);
    EXPECT_EQ(mgrSign::get5Signin(), (mgrSign::RecoreSignInfo{2, now()}));
    EXPECT_FALSE(mgrSign::isCanSign()); // signed today
    advance(kDay);
    EXPECT_TRUE(mgrSign::isCanSign());
    // A full count closes the older series for good, so the next day does not reopen it.
    // isAllDaysSigned follows this count, as setSign is not called in this test.
    mgrSign::set5Signin(5);
    advance(kDay);
    EXPECT_FALSE(mgrSign::isCanSign());
    EXPECT_TRUE(mgrSign::isAllDaysSigned());
    EXPECT_EQ(mgrSign::getSignData().size(), 1u);
}

TEST_F(SignTest, UnreadableSaveIsLoggedKeptAsideAndReplacedByAFreshSeries) {
    // The last text is valid JSON but an array, so it must be refused for its shape, not by the
    // parser.
    for (const char* bad : {"{not json", R"({"signRecord":{"1":"yes"}})", R"({"curDay":"2"})", "[1,2]"}) {
        SCOPED_TRACE(bad);
        mgrSign::reset();
        setSaved(mgrSign::SAVE_KEY, bad);
        log().clear();
        restart();
        EXPECT_TRUE(log().contains("mgrSign.loadRecord error"));
        EXPECT_EQ(saved(std::string(mgrSign::SAVE_KEY) + "_unreadable"), bad);
        EXPECT_EQ(mgrSign::getCurDay(), 1);
        EXPECT_TRUE(mgrSign::isCanSignByDay(1));
    }
}
