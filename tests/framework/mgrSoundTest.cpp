// Sound effects and music over the recording headless audio back end, with clips
// loaded from packed bundles and the two switches kept in the save record.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "framework/config/CfgLoader.h"
#include "framework/mgrSound.h"
#include "framework/record/FileRecord.h"
#include "platform/kestle/Audio.h"
#include "platform/kestle/GameObject.h"
#include "tests/framework/res/ResFixture.h"

namespace {

using kestle::AudioEvent;

// The save record's files kept in memory, so a test can "restart" over them.
struct MemoryFiles {
    // Outlives each FileRecord run within a test: startRecord resets the record but leaves this
    // map alone, so a second call finds what the first run wrote.
    std::map<std::string, std::string> files;
    // The returned functions capture this, so the struct has to stay in place while FileRecord may
    // call them. A read answers its callback before it returns, with nullopt for an absent name
    // and an empty string for a file that exists but is empty.
    FileRecord::FileInterface iface() {
        return {[this](const std::string& f, std::function<void(std::optional<std::string>)> cb) {
                    auto it = files.find(f);
                    cb(it == files.end() ? std::nullopt : std::optional<std::string>(it->second));
                },
                [this](const std::string& f, const std::string& text) { files[f] = text; },
                [this](const std::string& f) { files.erase(f); }};
    }
};

// Differs from the class under test, mgrSound, only in the case of its first letter. Static state
// is reset around each test, while the manager component is left for the test to create.
class MgrSound : public restest::ResFixture {
protected:
    // The record is started here because the music and sound switches are read from FileRecord,
    // even before a manager exists.
    void SetUp() override {
        ResFixture::SetUp();
        put("Game/sound/click.wav", "RIFF-click");
        put("Game/sound/eat.wav", "RIFF-eat");
        put("Game/sound/bgm_main.wav", "RIFF-bgm");
        put("Game/sound/bgm_boss.wav", "RIFF-boss");
        start();
        kestle::AudioBackend::reset();
        mgrSound::reset();
        startRecord();
        // bgm_boss.wav has a clip but no row here, so tests can reach it only by file name, while
        // "2" and "10002" also go through the ById calls.
        auto tables = CfgLoader::decode(R"({"sound_db": {
            "2": {"id": "2", "type": 1, "fileName": "bgm_main.wav"},
            "10001": {"id": "10001", "type": 2, "fileName": "click.wav"},
            "10002": {"id": "10002", "type": 2, "fileName": "eat.wav"}}})");
        db::_allDbs = tables.tables;
    }
    // The sound manager, record and tables are static and would carry over into the next test. The
    // base fixture goes last, the reverse of SetUp.
    void TearDown() override {
        mgrSound::reset();
        FileRecord::reset();
        CfgLoader::reset();
        kestle::AudioBackend::reset();
        ResFixture::TearDown();
    }
    // Starts the record over whatever the map holds, so it serves both as first start and as
    // restart. The callback's bool is ignored; only being answered within two frames counts. A
    // failed ASSERT leaves just this helper, not the calling test.
    void startRecord() {
        FileRecord::reset();
        FileRecord::setFileInterface(files.iface());
        bool ready = false;
        FileRecord::init([&](bool) { ready = true; });
        frames(2);
        ASSERT_TRUE(ready);
    }
    // Kept out of SetUp so that tests can also check what mgrSound answers before its audio
    // sources exist.
    void createManager() {
        auto* main = kestle::GameObject::create("Main");
        main->addComponent<mgrSound>();
    }
    // Dereferences the active back end without a check, so a headless one must be active when this
    // is called.
    static kestle::HeadlessAudio& audio() { return *kestle::HeadlessAudio::active(); }
    // Counts whole-name matches since the last back end reset, so the numbers in a test add up
    // from call to call. Clip names have no extension: eat.wav is counted as "eat".
    static size_t played(const std::string& clip) {
        auto p = audio().played();
        return static_cast<size_t>(std::count(p.begin(), p.end(), clip));
    }
    MemoryFiles files;
};

TEST_F(MgrSound, CreatesTwoSourcesAndReadsVolumeOneBefore) {
    // With no source to ask, the getter falls back to full volume.
    EXPECT_FLOAT_EQ(mgrSound::musicVolume(), 1.0f);
    mgrSound::setSoundVolume(0.2f); // no source yet: nothing happens
    EXPECT_FLOAT_EQ(mgrSound::soundVolume(), 1.0f);
    createManager();
    ASSERT_TRUE(mgrSound::soundAudioSource);
    ASSERT_TRUE(mgrSound::musicAudioSource);
    EXPECT_EQ(mgrSound::soundAudioSource->gameObject().name(), "audio");
    // "__none" is the name before any track has played; starting a track renames this object after
    // its file, which the pause test checks.
    EXPECT_EQ(mgrSound::musicAudioSource->gameObject().name(), "__none");
    EXPECT_TRUE(mgrSound::musicAudioSource->bypassEffects);
    mgrSound::setMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(mgrSound::musicVolume(), 0.5f);
}

TEST_F(MgrSound, SwitchesReadOnWhenUnsetAndPersistThroughTheSaveRecord) {
    EXPECT_TRUE(mgrSound::musicEnabled());
    EXPECT_TRUE(mgrSound::soundEnabled());
    FileRecord::setData("music", "");
    EXPECT_TRUE(mgrSound::musicEnabled()); // empty counts as on
    createManager();
    mgrSound::setMusicEnabled(false);
    mgrSound::setSoundEnabled(false);
    EXPECT_EQ(FileRecord::getData("music"), "0");
    EXPECT_EQ(FileRecord::getData("sound"), "0");
    // setData changes only the record in memory until a later write, so the flush puts both
    // switches into the map before the restart reads it.
    ASSERT_TRUE(FileRecord::flush());

    startRecord(); // a new run over the same files
    EXPECT_FALSE(mgrSound::musicEnabled());
    EXPECT_FALSE(mgrSound::soundEnabled());
    mgrSound::setSoundEnabled(true);
    EXPECT_EQ(FileRecord::getData("sound"), "1");
    // The same getter reads 0 while the switch is off, so 1 shows that the volume came back with
    // the switch.
    EXPECT_FLOAT_EQ(mgrSound::soundVolume(), 1.0f);
}

TEST_F(MgrSound, EffectsLoadOnceAndEachAnswerWhileLoadingPlays) {
    createManager();
    // Row 10002 names eat.wav, so this request and the next one wait for the same clip: one fetch,
    // two plays.
    mgrSound::playSoundById("10002");
    mgrSound::playSound("eat.wav"); // still loading: a second request
    frames(6);
    EXPECT_EQ(played("eat"), 2u);
    EXPECT_EQ(fetch->fetchesOf("eat"), 1u);
    mgrSound::playSound("eat.wav"); // cached: plays at once
    EXPECT_EQ(played("eat"), 3u);
    auto events = audio().events();
    // Effects go out as one-shots on the "audio" object, whereas music shows up as Play and Stop
    // events.
    EXPECT_EQ(events.back().kind, AudioEvent::Kind::PlayOneShot);
    EXPECT_EQ(events.back().object, "audio");

    mgrSound::playSoundById("99999"); // no row: nothing
    mgrSound::playSound("");
    frames(3);
    EXPECT_EQ(audio().played().size(), 3u);
}

TEST_F(MgrSound, MissingEffectPlaysNothingNowOrLater) {
    createManager();
    mgrSound::playSound("nope.wav");
    frames(6);
    // The count is asserted before the lookup because operator[] would itself insert an empty
    // entry and let the next check pass. A failed load is remembered as a key with an empty clip,
    // which stops later requests.
    ASSERT_EQ(mgrSound::clipCache.count("nope.wav"), 1u);
    EXPECT_FALSE(mgrSound::clipCache["nope.wav"]);
    // Takes the total of all requests rather than those for one name, so a retry under another
    // address would show too.
    size_t fetches = fetch->urls.size();
    mgrSound::playSound("nope.wav");
    frames(3);
    EXPECT_TRUE(audio().played().empty());
    EXPECT_EQ(fetch->urls.size(), fetches); // not asked for again
}

TEST_F(MgrSound, EffectsSkippedWhileOffOrSilent) {
    createManager();
    // Loading the clip first means a later call would play at once, so the unchanged counts below
    // need no frames to be meaningful.
    mgrSound::playSound("click.wav");
    frames(6);
    ASSERT_EQ(played("click"), 1u);
    mgrSound::setSoundVolume(0);
    mgrSound::playSound("click.wav");
    EXPECT_EQ(played("click"), 1u);
    mgrSound::setSoundVolume(1);
    mgrSound::setSoundEnabled(false);
    EXPECT_FLOAT_EQ(mgrSound::soundVolume(), 0.0f);
    mgrSound::playSound("click.wav");
    mgrSound::playSoundIfTimeout("click.wav", 1);
    EXPECT_EQ(played("click"), 1u);
    // A call refused by the switch must leave no play time behind; otherwise a sound that was not
    // heard would hold back the next one.
    EXPECT_TRUE(mgrSound::soundPlayTime.empty());
}

TEST_F(MgrSound, PlaySoundIfTimeoutWaitsOutItsDelta) {
    createManager();
    // Loads the clip and accounts for the first play. A plain playSound does not start the delay:
    // the timed call six frames later still plays, and only the second timed call is held back,
    // giving 2.
    mgrSound::playSound("click.wav");
    frames(6);
    mgrSound::playSoundIfTimeout("click.wav", 0.5f);
    mgrSound::playSoundIfTimeout("click.wav", 0.5f);
    EXPECT_EQ(played("click"), 2u);
    frames(31); // a little over 0.5 s of engine time
    mgrSound::playSoundIfTimeout("click.wav", 0.5f);
    EXPECT_EQ(played("click"), 3u);
}

TEST_F(MgrSound, PauseAndResumeRestartTheTrackWithoutLoadingAgain) {
    createManager();
    mgrSound::playMusicById("2", true);
    frames(6);
    ASSERT_EQ(played("bgm_main"), 1u);
    EXPECT_EQ(mgrSound::musicAudioSource->gameObject().name(), "bgm_main.wav");
    EXPECT_TRUE(mgrSound::musicAudioSource->loop);
    EXPECT_EQ(mgrSound::lastMusicName, "bgm_main.wav");

    // Pausing stops the source instead of holding its position, so resuming is a fresh Play of the
    // last track.
    mgrSound::pauseMusic();
    EXPECT_EQ(audio().events().back().kind, AudioEvent::Kind::Stop);
    mgrSound::resumeMusic(); // the clip is loaded: plays before any frame
    EXPECT_EQ(played("bgm_main"), 2u);
    EXPECT_EQ(audio().events().back().kind, AudioEvent::Kind::Play);
    EXPECT_EQ(fetch->fetchesOf("bgm_main"), 1u);

    // Music switched off while paused around an ad: the resume stays silent.
    mgrSound::pauseMusic();
    // Written straight to the record, past setMusicEnabled, so only a check of the switch inside
    // resumeMusic can keep it silent.
    FileRecord::setData("music", "0");
    mgrSound::resumeMusic();
    EXPECT_EQ(played("bgm_main"), 2u);
}

TEST_F(MgrSound, MusicWhileOffStartsWhenSwitchedOn) {
    createManager();
    mgrSound::setMusicEnabled(false);
    // While music is off the track is still remembered in lastMusicName, and that is what
    // switching on starts without another playMusic call.
    mgrSound::playMusic("bgm_main.wav", true);
    frames(6);
    EXPECT_EQ(played("bgm_main"), 0u);
    EXPECT_EQ(mgrSound::lastMusicName, "bgm_main.wav");
    mgrSound::setMusicEnabled(true);
    frames(6);
    EXPECT_EQ(played("bgm_main"), 1u);

    // Switched off while a track not loaded before is loading: it does not start.
    mgrSound::playMusic("bgm_boss.wav", true);
    // No frame has run since the request, so the load ends after the switch has changed. The
    // switch therefore has to be looked at again when the clip arrives, not just when it is asked
    // for.
    mgrSound::setMusicEnabled(false);
    frames(6);
    EXPECT_EQ(played("bgm_boss"), 0u);
}

TEST_F(MgrSound, MissingMusicLogsAndKeepsTheState) {
    createManager();
    kestle::LogCapture log;
    mgrSound::playMusic("missing.wav", true);
    frames(6);
    EXPECT_TRUE(log.contains("load sound error:missing.wav", kestle::LogLevel::Warning));
    EXPECT_EQ(mgrSound::musicAudioSource->gameObject().name(), "__none");
    // The name is not kept for a track that failed to load, so resumeMusic has nothing to restart.
    EXPECT_FALSE(mgrSound::lastMusicName);
    mgrSound::resumeMusic(); // no track yet: nothing
    EXPECT_TRUE(audio().played().empty());
}

} // namespace
