// Recording state over the fixed clock: the player's switch, start and stop requests to
// the channel, share thresholds and the automatic stop at the limit.
#include "tests/services/channel/ChannelFixture.h"

using namespace channel_test;
using Status = mgrVideoRecorder::RECORD_STATUS;

namespace {

// Drives the static mgrVideoRecorder through start, ticks and stop, and reads its requests back
// from the scripted channel. wake() adds the component, which loads the player's saved switch and
// counts seconds while a recording runs. A start passes only with both the remote switch and the
// player's switch on; the length reached then decides about sharing. Tests therefore set the
// remote switch and wake the recorder before they start, and move time with seconds().
class VideoRecorderTest : public ChannelTest {
protected:
    void wake() { main->addComponent<mgrVideoRecorder>(); }
    // Whole seconds on the timer service, in 0.1 s frames.
    void seconds(int s) { runFrames(s * 10 + 1, 0.1f); }
    // Keeps just the action of each command in the order sent, so a doubled or absent start or
    // stop shows in one comparison.
    std::vector<std::string> actions() const {
        std::vector<std::string> out;
        for (const auto& d : channel->sentOf("/c/recorderGameVideo")) out.push_back(d["action"]);
        return out;
    }
};

} // namespace

TEST_F(VideoRecorderTest, PlayerSwitchIsOnUnlessSavedOff) {
    struct Case {
        std::optional<std::string> saved;
        bool on;
        std::string after;
    };
    // An absent or empty value means on and is written back as "1". Any other text than "1" means
    // off and is left as it was, as "yes" shows.
    const std::vector<Case> cases = {
        {std::nullopt, true, "1"}, {"", true, "1"}, {"1", true, "1"}, {"0", false, "0"}, {"yes", false, "yes"}};
    for (const auto& c : cases) {
        // Clears the value the previous case left, or the absent case would find the old one. The
        // switch is read on waking, so the record must be set before wake().
        FileRecord::resetRecord();
        if (c.saved) FileRecord::setData(mgrVideoRecorder::RECORD_VIDEO_KEY, *c.saved);
        wake();
        EXPECT_EQ(mgrVideoRecorder::getUserOpenVideoRecord(), c.on) << c.saved.value_or("<absent>");
        EXPECT_EQ(FileRecord::getData(mgrVideoRecorder::RECORD_VIDEO_KEY).value_or(""), c.after);
    }
    mgrVideoRecorder::setUserOpenVideoRecord(false);
    // The setter writes the record at once, so the choice does not depend on a later save.
    EXPECT_EQ(FileRecord::getData(mgrVideoRecorder::RECORD_VIDEO_KEY), "0");
    EXPECT_FALSE(mgrVideoRecorder::getUserOpenVideoRecord());
}

TEST_F(VideoRecorderTest, NothingIsRecordedWithoutTheRemoteSwitchOrThePlayers) {
    wake();
    // The record is empty, so the player's switch is on and only the remote one blocks. The second
    // start turns this round, which shows that either switch alone is enough to refuse.
    mgrVideoRecorder::startRecordGameVideo(); // remote switch off
    db::cop_db::isSupportRecordShare = true;
    mgrVideoRecorder::setUserOpenVideoRecord(false);
    mgrVideoRecorder::startRecordGameVideo(); // player's switch off
    EXPECT_TRUE(actions().empty());
    EXPECT_EQ(mgrVideoRecorder::recordStatus, Status::PRE_RECORD);
    EXPECT_FALSE(mgrVideoRecorder::isStartRecording);
    // 30 seconds is above both share limits, 5 and 15, so the refusal can only come from the
    // player's switch.
    mgrVideoRecorder::lastRecordVideoTime = 30;
    EXPECT_FALSE(mgrVideoRecorder::canShareVideoRecord(false));
}

TEST_F(VideoRecorderTest, ClipLengthDecidesWhetherItMayBeShared) {
    db::cop_db::isSupportRecordShare = true;
    wake();
    mgrVideoRecorder::startRecordGameVideo();
    EXPECT_EQ(channel->last("/c/recorderGameVideo").dump(), R"({"action":"start","durationTime":120.0})");
    EXPECT_EQ(mgrVideoRecorder::recordStatus, Status::RECORDING);
    // Runs 41 frames of 0.1 s. The extra frame keeps rounding from losing the last second, and 4.1
    // s still counts as 4, one below the limit of 5.
    seconds(4);
    mgrVideoRecorder::stopRecordGameVideo();
    EXPECT_EQ(channel->last("/c/recorderGameVideo").dump(), R"({"action":"stop","durationTime":120.0})");
    EXPECT_EQ(mgrVideoRecorder::recordStatus, Status::RECORD_FINISH);
    EXPECT_EQ(mgrVideoRecorder::lastRecordVideoTime, 4);
    EXPECT_FALSE(mgrVideoRecorder::canShareVideoRecord(false));

    seconds(3); // a stopped recording does not grow
    EXPECT_EQ(mgrVideoRecorder::lastRecordVideoTime, 4);

    // A new start counts from zero: the next length is 14, not 4 + 14 = 18.
    mgrVideoRecorder::startRecordGameVideo(); // from RECORD_FINISH: a new recording
    seconds(14);
    mgrVideoRecorder::stopRecordGameVideo();
    EXPECT_EQ(mgrVideoRecorder::lastRecordVideoTime, 14);
    // 14 seconds lies between the two limits, so the same clip passes with false (5) and fails
    // with true (15).
    EXPECT_TRUE(mgrVideoRecorder::canShareVideoRecord(false));
    EXPECT_FALSE(mgrVideoRecorder::canShareVideoRecord(true));
    EXPECT_EQ(mgrVideoRecorder::getShareVideoMinRecordTime(true), 15);
    EXPECT_EQ(mgrVideoRecorder::getShareVideoMinRecordTime(false), 5);
    EXPECT_EQ(actions(), (std::vector<std::string>{"start", "stop", "start", "stop"}));
}

TEST_F(VideoRecorderTest, RecordingStopsItselfAtSixtySecondsWithOneStop) {
    db::cop_db::isSupportRecordShare = true;
    wake();
    mgrVideoRecorder::startRecordGameVideo();
    seconds(59);
    EXPECT_TRUE(mgrVideoRecorder::isStartRecording);
    EXPECT_EQ(mgrVideoRecorder::lastRecordVideoTime, 59);
    // Runs well past the limit. The length must stay at 60 rather than reach 79, and the ticks
    // after the stop must not send another one.
    seconds(20);
    EXPECT_FALSE(mgrVideoRecorder::isStartRecording);
    EXPECT_EQ(mgrVideoRecorder::lastRecordVideoTime, 60);
    EXPECT_EQ(mgrVideoRecorder::recordStatus, Status::RECORD_FINISH);
    EXPECT_EQ(actions(), (std::vector<std::string>{"start", "stop"}));
}

TEST_F(VideoRecorderTest, SecondStartWhileRecordingChangesNothing) {
    db::cop_db::isSupportRecordShare = true;
    wake();
    mgrVideoRecorder::startRecordGameVideo();
    seconds(6);
    // If this start were accepted, it would set the length back to 0 and send a second "start".
    mgrVideoRecorder::startRecordGameVideo();
    EXPECT_EQ(mgrVideoRecorder::lastRecordVideoTime, 6);
    EXPECT_EQ(actions(), std::vector<std::string>{"start"});
}

TEST_F(VideoRecorderTest, WakingTwiceKeepsOneTick) {
    db::cop_db::isSupportRecordShare = true;
    wake();
    // The counter is static and shared by both components. With a tick for each, five seconds
    // would read as 10.
    wake();
    mgrVideoRecorder::startRecordGameVideo();
    seconds(5);
    EXPECT_EQ(mgrVideoRecorder::lastRecordVideoTime, 5);
}
