// Burst sounds played at most once per gap, with a vibration through the channel when
// vibration is on and supported; the vibration switch; pooled effects shown and
// returned to the pool.
#include "SkinsFixture.h"

#include "tests/services/channel/ChannelFixture.h"

#include "framework/config/cop_db.h"
#include "framework/mgrSound.h"
#include "framework/pool/Pool.h"
#include "framework/res/mgrDownload.h"
#include "platform/kestle/Audio.h"
#include "platform/kestle/GameObject.h"

#include <algorithm>
#include <chrono>

namespace {

using skins_test::SkinsFixture;

// Runs mgrGame's burst sounds, vibrations and pooled effects against a headless audio backend and
// a scripted channel, then counts the clips played and the vibrate commands sent. SetUp builds on
// the skins fixture: it loads the configuration again with a sound table, fills the clip cache,
// and puts the channel and bridge in place before SdkBridge::init(). TearDown releases the bridge
// and channel before the base fixture ends. Gaps are crossed by moving kestle::Clock, not by
// waiting, and effects run on frames.
class SoundsEffects : public SkinsFixture {
protected:
    void SetUp() override {
        SkinsFixture::SetUp();
        // Starts from the skins configuration again, so the tables the base fixture loaded are
        // still there beside the sounds.
        auto doc = nlohmann::ordered_json::parse(skins_test::skinsConfig());
        doc["sound_db"] = nlohmann::ordered_json::parse(R"({
          "10002": {"id": "10002", "type": 2, "fileName": "eat.wav"},
          "10003": {"id": "10003", "type": 2, "fileName": "drop.wav"},
          "10006": {"id": "10006", "type": 2, "fileName": "money.wav"},
          "10009": {"id": "10009", "type": 2, "fileName": "shot.wav"},
          "20001": {"id": "20001", "type": 2, "fileName": "hit.wav"}
        })");
        progress_test::loadConfig(doc.dump());
        // Clips already loaded, so a request plays in the same call.
        kestle::AudioBackend::reset();
        mgrSound::reset();
        // The cache key is the fileName from sound_db, with ".wav", while the clip is named
        // without it. The short name is the one played() counts.
        for (const char* f : {"eat", "drop", "money", "shot", "hit"})
            mgrSound::clipCache[std::string(f) + ".wav"] = kestle::AudioClip::make(f, 0);
        kestle::GameObject::create("Main")->addComponent<mgrSound>();

        channel = std::make_shared<channel_test::ScriptedChannel>();
        QKSDK::Reflecter::QKSdkHosts::setCore(channel);
        QKSDK::Reflecter::QKSdkMiddleware::resetForTest(std::make_shared<QKSDK::Reflecter::NativeBridge>());
        SdkBridge::init();
    }
    void TearDown() override {
        SdkBridge::resetForTest();
        QKSDK::Reflecter::QKSdkMiddleware::resetForTest();
        QKSDK::Reflecter::QKSdkHosts::reset();
        mgrSound::reset();
        SkinsFixture::TearDown();
    }
    // Counts over the whole play history, so the expected numbers add up within a test and do not
    // start again after a check.
    static size_t played(const std::string& clip) {
        auto p = kestle::HeadlessAudio::active()->played();
        return static_cast<size_t>(std::count(p.begin(), p.end(), clip));
    }
    size_t vibrations() const { return channel->count("/c/phoneVibrate"); }
    void advanceMs(int64_t ms) { kestle::Clock::advance(std::chrono::milliseconds(ms)); }

    std::shared_ptr<channel_test::ScriptedChannel> channel;
};

TEST_F(SoundsEffects, EachBurstSoundPlaysOncePerGap) {
    struct Case {
        void (*play)();
        const char* clip;
        int64_t gapMs;
    } cases[] = {{mgrGame::playEatedSound2, "shot", 100},
                 {mgrGame::playEatedSound, "eat", 150},
                 {mgrGame::playDropSound, "drop", 150},
                 {mgrGame::playGetMoneySound, "money", 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip);
        c.play();
        EXPECT_EQ(played(c.clip), 1u);
        // The gap must be exceeded, not just reached: a shot is silent at 100 ms and plays at 101.
        // The refused call must not restart the gap either, or the call 1 ms later would be silent
        // as well.
        advanceMs(c.gapMs); // the mark itself is still too early
        c.play();
        EXPECT_EQ(played(c.clip), 1u);
        advanceMs(1);
        c.play();
        EXPECT_EQ(played(c.clip), 2u);
    }
}

TEST_F(SoundsEffects, AClockMovedBackDoesNotSilenceTheBurstSounds) {
    mgrGame::playGetMoneySound();
    // The time since the last play is now minus 3,600,000 ms, which is below the 1000 ms gap. A
    // plain comparison would keep the sound silent for an hour, so a negative difference has to
    // count as elapsed.
    advanceMs(-3600 * 1000); // an hour back: the mark is an hour ahead
    mgrGame::playGetMoneySound();
    EXPECT_EQ(played("money"), 2u);
    mgrGame::playGetMoneySound(); // the gap holds again from the new time
    EXPECT_EQ(played("money"), 2u);
}

TEST_F(SoundsEffects, BurstSoundsVibrateOnlyWhenSwitchedOnAndSupported) {
    ASSERT_TRUE(mgrGame::currSaveInfo.bVibrate); // a new record has vibration on
    mgrGame::playEatedSound();
    EXPECT_EQ(vibrations(), 0u); // the channel does not support it (remote default)

    db::cop_db::isSupportVibrate = true;
    // 200 ms is past the 150 ms gap of the eat and drop sounds, so the vibration count is decided
    // by the switches and not by a sound held back.
    advanceMs(200);
    mgrGame::playEatedSound();
    ASSERT_EQ(vibrations(), 1u);
    EXPECT_EQ(channel->last("/c/phoneVibrate").dump(), R"({"type":"","intensity":"light","userData":null})");
    advanceMs(200);
    mgrGame::playEatedSound2(); // the shooter's shots do not vibrate
    EXPECT_EQ(vibrations(), 1u);

    mgrGame::setVibrateEnable(false);
    advanceMs(200);
    // The sound still plays with vibration off; only the channel command is left out, so the total
    // stays at 1.
    mgrGame::playDropSound();
    EXPECT_EQ(played("drop"), 1u);
    EXPECT_EQ(vibrations(), 1u);
    reload();
    EXPECT_FALSE(mgrGame::getVibrateEnable());

    mgrGame::setVibrateEnable(true); // one sample vibration
    EXPECT_EQ(vibrations(), 2u);
    EXPECT_TRUE(mgrGame::getVibrateEnable());
}

TEST_F(SoundsEffects, PooledEffectIsShownThenReturnedAfterItsDuration) {
    const std::string path = "Assets/Game/res/fx/hit";
    EXPECT_EQ(mgrGame::getEffectPoolKey(path), "effect_poolAssets/Game/res/fx/hit");
    auto* holder = kestle::GameObject::create("Holder");
    // Starts under a parent and hidden, so the checks below can tell that playing detaches and
    // shows it.
    auto* fx = kestle::GameObject::create("fx", holder);
    fx->setActive(false);
    // With an object waiting under the key, the effect is shown in the same call and needs no
    // load.
    Pool::Inst().putByKey(mgrGame::getEffectPoolKey(path), kestle::Handle<kestle::GameObject>(fx).lock());

    mgrGame::playEffectByPath(path, 0.5f, glm::vec3(1, 2, 3), 2.0f, "20001");
    EXPECT_TRUE(fx->activeSelf());
    EXPECT_EQ(fx->parent(), nullptr);
    EXPECT_EQ(fx->transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(fx->transform().localScale(), glm::vec3(2.0f));
    EXPECT_EQ(played("hit"), 1u);
    // While shown, the object is out of the pool, so a second request cannot be given the same
    // one.
    EXPECT_EQ(Pool::Inst().countByKey(mgrGame::getEffectPoolKey(path)), 0u);

    // The duration is 0.5 s: at 0.4 s the effect is still shown, and ten more frames bring it to
    // 0.6 s, when it must be hidden and back in the pool.
    runFrames(20, 0.02f); // 0.4 s
    EXPECT_TRUE(fx->activeSelf());
    runFrames(10, 0.02f);
    EXPECT_FALSE(fx->activeSelf());
    EXPECT_EQ(Pool::Inst().countByKey(mgrGame::getEffectPoolKey(path)), 1u);
}

TEST_F(SoundsEffects, EffectThatCannotLoadIsNotShownButItsSoundPlays) {
    // Nothing is pooled for this path, so the effect has to be loaded, and the download manager
    // must be running for that load to end in a failure.
    mgrDownload::create();
    mgrDownload::startDownload();
    mgrGame::playEffectByPath("Assets/Game/res/fx/missing", 0.0f, glm::vec3(0), 1.0f, "20001");
    EXPECT_EQ(played("hit"), 1u); // at once, not after the load
    runFrames(30, 0.02f);
    EXPECT_TRUE(log().contains("effect Assets/Game/res/fx/missing did not load"));
    // A failed load must leave no entry under the key, or a later play would take it for a usable
    // effect.
    EXPECT_EQ(Pool::Inst().countByKey(mgrGame::getEffectPoolKey("Assets/Game/res/fx/missing")), 0u);
    mgrDownload::reset();
}

} // namespace
