// Sound through SDL2_mixer on SDL's dummy audio device (set by the test environment):
// clips by address, pause and resume, volume and mute, stop, and a missing clip that
// warns once however often it is played.
#include "platform/desktop/MixerAudio.h"
#include "platform/kestle/Application.h"
#include "platform/kestle/GameObject.h"
#include "tests/support/EngineTest.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace {

// One second of a 440 Hz tone, 16-bit mono at 22050 Hz.
void writeTone(const std::filesystem::path& file) {
    const uint32_t rate = 22050, n = rate;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream f(file, std::ios::binary);
    // Writes the value's bytes in memory order, which is the little-endian order WAV wants on a
    // little-endian machine.
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of header still to come plus 44100
    // of samples make 44136.
    f.write("RIFF", 4); u32(36 + n * 2); f.write("WAVEfmt ", 8);
    // A 16-byte PCM format block: one channel, 44100 bytes a second, 2 bytes a sample frame, 16
    // bits a sample.
    u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    f.write("data", 4); u32(n * 2);
    for (uint32_t i = 0; i < n; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 6.2831853 * 440 / rate))));
}

class MixerAudioTest : public hole::test::EngineTest {
protected:
    std::shared_ptr<desktop::MixerAudio> audio = std::make_shared<desktop::MixerAudio>();

    void SetUp() override {
        EngineTest::SetUp();
        // gtest still runs TearDown after a skip here, so reset and close also run when the device
        // never opened.
        if (!audio->open()) GTEST_SKIP() << "no SDL audio device, even the dummy one: " << audio->error();
        kestle::AudioBackend::set(audio);
        kestle::Application::setAssetsPath(dataDir().string());
        writeTone(dataDir() / "Game/sound/tone.wav");
    }
    void TearDown() override {
        // The fixture's own pointer keeps the mixer alive for close() after the backend is reset.
        kestle::AudioBackend::reset();
        audio->close();
        EngineTest::TearDown();
    }
    kestle::AudioSource* source(std::shared_ptr<kestle::AudioClip> clip) {
        auto* s = kestle::GameObject::create("Speaker")->addComponent<kestle::AudioSource>();
        // Only a test's own play() starts the sound, and looping keeps the one-second tone from
        // running out between checks.
        s->playOnAwake = false;
        s->loop = true;
        s->clip = std::move(clip);
        return s;
    }
};

} // namespace

TEST_F(MixerAudioTest, ClipByAddressPlaysPausesResumesChangesVolumeAndStops) {
    auto clip = kestle::AudioClip::load("Assets/Game/sound/tone");
    ASSERT_TRUE(clip);
    auto* s = source(clip);
    s->play();
    EXPECT_TRUE(audio->isPlaying(s));
    s->pause();
    EXPECT_TRUE(audio->isPaused(s));
    EXPECT_FALSE(audio->isPlaying(s));
    s->unPause();
    EXPECT_TRUE(audio->isPlaying(s));
    s->setVolume(0.5f);
    // Half of SDL_mixer's full volume of 128.
    EXPECT_EQ(audio->volumeOf(s), 64);
    s->setMute(true);
    EXPECT_EQ(audio->volumeOf(s), 0);
    s->stop();
    EXPECT_FALSE(audio->isPlaying(s));
    // A stopped source has no volume to report and gives -1, unlike a muted one, which gives 0.
    EXPECT_EQ(audio->volumeOf(s), -1);
    EXPECT_FALSE(log().contains("audio:", kestle::LogLevel::Warning));
}

TEST_F(MixerAudioTest, TwoSourcesKeepTheirOwnChannels) {
    auto clip = kestle::AudioClip::load("Assets/Game/sound/tone");
    auto* a = source(clip);
    auto* b = source(clip);
    a->play();
    b->play();
    // Both share one clip, so a state kept by clip instead of by source would pause b too.
    a->pause();
    EXPECT_TRUE(audio->isPaused(a));
    EXPECT_TRUE(audio->isPlaying(b));
}

TEST_F(MixerAudioTest, MissingClipWarnsOnceAndStaysSilent) {
    auto ghost = std::make_shared<kestle::AudioClip>();
    ghost->name = "gone";
    ghost->address = "Assets/Game/sound/gone";
    auto* s = source(ghost);
    for (int i = 0; i < 3; ++i) s->play();
    s->playOneShot(ghost);
    EXPECT_FALSE(audio->isPlaying(s));
    // Three play() calls and one playOneShot() ask for the clip four times, yet the warning is
    // logged once.
    EXPECT_EQ(log().count("audio: clip \"Assets/Game/sound/gone\" is silent"), 1u);
}
