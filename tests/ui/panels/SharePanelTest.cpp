// The video share panel: it stops the recording, shows the picture it was handed and
// destroys it with itself; a share needs a recording of 5 seconds, and only the
// channel's success closes it.
#include "tests/ui/panels/GamePanelsFixture.h"

#include "ui/panels/PanelShare.h"
#include "ui/widgets/CustomMaskLoader.h"

#include "framework/event/BASE_MSG.h"
#include "framework/res/ResAssets.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Controller.h"
#include "platform/wexa/InputSim.h"
#include "platform/wexa/Loader.h"
#include "framework/config/cop_db.h"
#include "progress/ProgressServiceHooks.h"
#include "progress/video/mgrVideoRecorder.h"
#include "services/ProgressHooks.h"

#include <memory>
#include <string>
#include <vector>

namespace panel_test {
namespace {

using Status = mgrVideoRecorder::RECORD_STATUS;

// Each test starts from reset recorder statics, with recording switched on by the user and an
// empty config. It sets the recorder's state by hand, opens the panel, then reads the outcome from
// the same statics and from the panel's widgets.
class SharePanelTest : public GamePanelsTest {
protected:
    void SetUp() override {
        GamePanelsTest::SetUp();
        wexa::Factory::bind<CustomMaskLoader>(CustomMaskLoader::URL);
        mgrVideoRecorder::resetStatics();
        ProgressServiceHooks::install(); // the channel services read the recorder
        // Read before the next line overwrites it; the flag is static, so TearDown has to put this
        // value back or later tests would inherit true.
        savedSupport_ = db::cop_db::isSupportRecordShare;
        db::cop_db::isSupportRecordShare = true;
        mgrVideoRecorder::_userOpenVideoRecord = true;
        start(Json::object());
    }
    void TearDown() override {
        GamePanelsTest::TearDown();
        db::cop_db::isSupportRecordShare = savedSupport_;
        ProgressHooks::reset();
        mgrVideoRecorder::resetStatics();
    }
    decltype(db::cop_db::isSupportRecordShare) savedSupport_{};
    static std::shared_ptr<res::Texture2D> picture() {
        std::string error;
        // The explicit length is required: the bytes contain NULs, and without it the string would
        // end at the first one, after 8 of the 29 bytes.
        std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x03\0\0\0\x02\x08\x06\0\0\0", 29);
        auto t = res::Texture2D::decode("shot.png", png, error);
        EXPECT_TRUE(t) << error;
        return t;
    }
    std::shared_ptr<PanelShare> openShare(std::any ctx = {}) {
        auto p = openLoaded<PanelShare>(std::move(ctx));
        runFrames(30);
        return p;
    }
    // Writes the statics directly, so no real recording runs; the tests use 8 and 3 seconds to
    // land on either side of the 5 second limit.
    static void recording(int seconds) {
        mgrVideoRecorder::isStartRecording = true;
        mgrVideoRecorder::recordStatus = Status::RECORDING;
        mgrVideoRecorder::lastRecordVideoTime = seconds;
    }
};

TEST_F(SharePanelTest, WithoutAPictureItStillStopsTheRecording) {
    recording(8);
    auto p = openShare();
    EXPECT_EQ(mgrVideoRecorder::recordStatus, Status::RECORD_FINISH);
    ASSERT_NE(p->maskLoader, nullptr);
    EXPECT_FALSE(p->maskLoader->canvas->texture());
    EXPECT_EQ(p->texture2d, nullptr);
    EXPECT_EQ(p->resNode->getController("time")->selectedIndex(), 1);
}

TEST_F(SharePanelTest, ThePictureShowsAndIsDestroyedWithThePanel) {
    // The test keeps its own reference, so the picture can still be asked whether it was destroyed
    // after the panel is gone.
    auto tex = picture();
    auto p = openShare(tex);
    ASSERT_TRUE(p->maskLoader->canvas->texture());
    // Compares pointers, so a copy of the picture would fail here.
    EXPECT_EQ(p->maskLoader->canvas->texture()->native, std::static_pointer_cast<void>(tex));
    ASSERT_TRUE(wexa::input::click(*p->button_close));
    runFrames(30);
    EXPECT_TRUE(p->isDisposed());
    EXPECT_TRUE(tex->isDestroyed());
    EXPECT_EQ(p->texture2d, nullptr);
}

TEST_F(SharePanelTest, AShortRecordingIsRefusedAndOnlyTheSharesSuccessCloses) {
    recording(3);
    // Listens before the panel opens, so a stray tip during opening would also break the exact
    // list below.
    Messages tips({BASE_MSG::UI_SHOW_TIP});
    auto p = openShare();
    for (wexa::Button* b : {p->btn_share, p->button_play}) {
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(wexa::input::click(*b));
    }
    runFrames(2);
    // One tip per button: both taps are refused with the same text.
    EXPECT_EQ(tips.texts(), (std::vector<std::string>{"视频分享失败", "视频分享失败"}));
    EXPECT_FALSE(p->isClosed());
    // Sent by the test itself, as both taps were refused; the message alone must close the panel.
    QKEventDispatcher::DispatchEvent(BASE_MSG::SDK_VIDEO_SHARE_SUC);
    runFrames(30);
    EXPECT_TRUE(p->isClosed());
}

} // namespace
} // namespace panel_test
