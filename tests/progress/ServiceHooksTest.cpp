// The progress state answers the game services below it through the slots it installs
// (services/ProgressHooks.h); with no progress manager there, the services get the
// answers of a game without that state.
#include "ProgressFixture.h"

#include "progress/video/mgrVideoRecorder.h"
#include "services/ProgressHooks.h"

namespace {

using progress_test::ProgressFixture;

class ServiceHooks : public ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        ProgressHooks::reset();
        mgrVideoRecorder::resetStatics();
    }
    void TearDown() override {
        ProgressHooks::reset();
        mgrVideoRecorder::resetStatics();
        ProgressFixture::TearDown();
    }
};

TEST_F(ServiceHooks, ProgressManagersAnswerTheServicesOnceCreated) {
    mgrGame::usingModeId = 7;
    EXPECT_FALSE(ProgressHooks::callAddItem("1", 5, -1)); // no bag yet
    EXPECT_EQ(ProgressHooks::callUsingModeId(), -1);
    EXPECT_FALSE(ProgressHooks::callVideoLongEnoughToShare());

    startBagAndTimers(); // creating the bag installs every slot
    const int before = bag->getItemAmount("1");
    EXPECT_TRUE(ProgressHooks::callAddItem("1", 5, -1));
    EXPECT_EQ(bag->getItemAmount("1"), before + 5);
    EXPECT_EQ(ProgressHooks::callUsingModeId(), 7);

    ProgressHooks::callPauseAdRefresh();
    auto* paused = regen->m_dataPaused.find("3");
    ASSERT_NE(paused, nullptr);
    EXPECT_NE(*paused, 0);
    ProgressHooks::callResumeAdRefresh();
    EXPECT_EQ(*regen->m_dataPaused.find("3"), 0);

    mgrVideoRecorder::isStartRecording = true;
    EXPECT_TRUE(ProgressHooks::callIsVideoRecording());
    mgrVideoRecorder::lastRecordVideoTime = mgrVideoRecorder::minRecordTime - 1;
    EXPECT_FALSE(ProgressHooks::callVideoLongEnoughToShare());
    mgrVideoRecorder::lastRecordVideoTime = mgrVideoRecorder::minRecordTime;
    EXPECT_TRUE(ProgressHooks::callVideoLongEnoughToShare());
    mgrVideoRecorder::recordStatus = mgrVideoRecorder::RECORD_STATUS::RECORD_FINISH;
    ProgressHooks::callOnVideoShareSent();
    EXPECT_EQ(mgrVideoRecorder::recordStatus, mgrVideoRecorder::RECORD_STATUS::PRE_RECORD);

    // The slots read the managers when called: a bag that is gone grants nothing.
    bag.reset();
    EXPECT_FALSE(ProgressHooks::callAddItem("1", 5, -1));
}

} // namespace
