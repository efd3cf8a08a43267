// Ad requests through the in-process SDK: mgrAdv -> SdkBridge -> QKSdkMiddleware -> the
// native bridge -> QKSdkManager, which hands "/c/openAdv" to the installed ad system (or
// answers a failure when there is none) and replies after its 0.1 s flush.
#include "tests/qksdk/Base/QKSdkManagerTestEnv.h"

#include "qksdk/Base/QKConstant.h"
#include "services/adv/mgrAdv.h"
#include "services/sdk/SdkBridge.h"
#include "services/statistics/GameStatistics.h"

#include "framework/config/CfgLoader.h"
#include "framework/config/cop_db.h"
#include "framework/config/db.h"
#include "framework/event/IEventListener.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/mgrSound.h"
#include "framework/record/FileRecord.h"
#include "platform/kestle/Audio.h"
#include "platform/kestle/GameObject.h"

namespace {

using sdktest::Json;

// An ad system that shows every ad to the end (two ads watched).
struct WatchingAds : QKSDK::Base::Ad::QKAdvManagerHost {
    // The ids in the order of opening, as the SDK passed them: the table's advId, not the advName
    // the game uses.
    std::vector<std::string> opened;
    void startWork() override {}
    // Finishes the ad within the call: the item gets its count and its success first and is then
    // handed to the callback. The game still hears of it only frames later, because the SDK
    // collects its replies before sending them.
    void openAdv(const std::string& advId, const Json& data, ItemCallback cb) override {
        opened.push_back(advId);
        auto item = std::make_shared<QKSDK::Base::Ad::QKAdvItem>(advId, data);
        item->actualShowCount = 2;
        item->openSuccess(Json::object());
        cb(item);
    }
    void closeAdv(const std::string&, bool) override {}
    void clickAdv(const std::string&) override {}
    // Reports each ad as loaded, so preloading cannot hold up a request.
    int getAdvPreloadState(const std::string&) override { return QKSDK::Base::QKConstant::ADV_PRELOAD_STATE_READY; }
};

// Collects the two possible outcomes of a request, with names and data in step. It must exist
// before the ad is dispatched. A payload that is not an AdvUserData makes the cast throw.
class Results : public IEventListener {
public:
    Results() {
        for (const char* n : {"ADV_SHOW_SUC", "ADV_SHOW_FAIL"})
            QKEventDispatcher::RegisterEvent(n, this, [this, n](const std::any& d) {
                names.push_back(n);
                data.push_back(std::any_cast<AdvUserData>(d));
            });
    }
    bool isListenerValid() override { return true; }
    std::vector<std::string> names;
    std::vector<AdvUserData> data;
};

} // namespace

// Runs the game's ad manager on top of the real SDK manager instead of a Java double. A test
// chooses the outcome by installing an ad system or leaving it out.
class AdvInProcess : public sdktest::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        resetGame();
        auto tables = CfgLoader::decode(R"({"adv_db": {
            "ad_video": {"advName": "ad_video", "advId": "unit_video", "advType": "video", "defaultRate": 100,
                         "pauseSound": true, "tag": "video_tag"}}})");
        ASSERT_TRUE(tables.tables);
        db::_allDbs = tables.tables;
        // The SDK configuration has to be in place before SdkBridge::init starts the SDK.
        configure("QKModuleCDK");
        SdkBridge::init(); // starts the in-process SDK through the middleware
        kestle::GameObject::create("Main")->addComponent<mgrAdv>();
        handshake(); // the SDK takes ad commands once the game has sent its version

        // A playing music track, registered with mgrSound as the current one. The ad's pauseSound
        // flag acts on it, so musicSrc->isPlaying() shows whether the pause and the resume took
        // place.
        auto* music = kestle::GameObject::create("bgm_main.wav");
        musicSrc = music->addComponent<kestle::AudioSource>();
        musicSrc->clip = kestle::AudioClip::make("bgm_main", 0);
        musicSrc->play();
        mgrSound::musicAudioSource = kestle::Handle<kestle::AudioSource>(musicSrc);
        mgrSound::lastMusicName = "bgm_main.wav";
    }
    void TearDown() override {
        // The installed ad system is static and would otherwise still be there for the next test,
        // including one that expects none.
        QKSDK::Base::Ad::QKAdvManagerHost::setCurrent(nullptr);
        resetGame();
        db::reset();
        ManagerTest::TearDown();
    }
    // Used at both ends of a test, since the game keeps this state in statics that outlive the
    // fixture.
    static void resetGame() {
        QKEventDispatcher::reset();
        FileRecord::reset();
        FileRecord::resetRecord();
        db::cop_db::resetDefaults();
        mgrAdv::reset();
        GameStatistics::reset();
        mgrSound::reset();
        SdkBridge::resetForTest();
    }
    kestle::AudioSource* musicSrc = nullptr;
};

TEST_F(AdvInProcess, RewardedVideoReachesShowSuccess) {
    auto ads = std::make_shared<WatchingAds>();
    QKSDK::Base::Ad::QKAdvManagerHost::setCurrent(ads);
    Results results;
    ASSERT_TRUE(mgrAdv::dispatchAdv("ad_video", "revive"));
    // The music stops during the dispatch itself, before a single frame has run.
    EXPECT_FALSE(musicSrc->isPlaying());
    frames(7); // past the SDK's reply flush
    EXPECT_EQ(ads->opened, std::vector<std::string>{"unit_video"});
    // An assertion that ends the test, as the lines below read data[0].
    ASSERT_EQ(results.names, std::vector<std::string>{"ADV_SHOW_SUC"});
    EXPECT_EQ(results.data[0].advName, "ad_video");
    EXPECT_EQ(results.data[0].param, "revive");
    EXPECT_EQ(results.data[0].actualShowCount, 2);
    EXPECT_TRUE(musicSrc->isPlaying());
    // The reply has settled the request, so none is left waiting.
    EXPECT_EQ(mgrAdv::pendingRequests(), 0);
}

// Dispatching still returns true, because the request did go out; the failure comes later as an
// event. It has to undo the pause just as a success does: the track plays again and the pause flag
// is cleared.
TEST_F(AdvInProcess, WithoutAnAdSystemTheFailureResumesTheMusic) {
    Results results;
    ASSERT_TRUE(mgrAdv::dispatchAdv("ad_video"));
    frames(7);
    ASSERT_EQ(results.names, std::vector<std::string>{"ADV_SHOW_FAIL"});
    EXPECT_TRUE(musicSrc->isPlaying());
    EXPECT_FALSE(mgrAdv::bSoundPaused);
}
