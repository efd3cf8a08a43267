// The audio source over the headless back end, which records what would play.
#include "platform/kestle/Audio.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Template.h"
#include "tests/support/EngineTest.h"

#include <fstream>

using hole::test::EngineTest;
using namespace kestle;

namespace {
// A PCM WAV header for `seconds` of 8 kHz mono 8-bit silence.
void writeWav(const std::filesystem::path& p, float seconds) {
    // One byte per sample at 8000 samples a second, so 0.5 s gives 4000 data bytes.
    uint32_t rate = 8000, dataSize = static_cast<uint32_t>(rate * seconds);
    std::ofstream f(p, std::ios::binary);
    // Copies the bytes as they lie in memory. WAV fields are little-endian, so this relies on a
    // little-endian host.
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    // The RIFF size counts what follows it: 4 for "WAVE", 24 for the format chunk and 8 for the
    // data chunk's header, then the samples.
    u32(36 + dataSize);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    // Bytes per second, equal to the sample rate here because a mono 8-bit frame is one byte.
    u32(rate);
    u16(1);
    u16(8);
    f.write("data", 4);
    u32(dataSize);
    // 8-bit PCM is unsigned, so silence is the midpoint 0x80, not 0.
    std::string zeros(dataSize, '\x80');
    f.write(zeros.data(), zeros.size());
}
} // namespace

TEST_F(EngineTest, AudioSourcePlaysLoopsStopsAndMutes) {
    auto* src = GameObject::create("audio")->addComponent<AudioSource>();
    src->clip = AudioClip::make("bgm", 2.0f);
    src->loop = true;
    src->play();
    EXPECT_TRUE(src->isPlaying());
    // 5 s in all, two and a half times the clip's length.
    runFrames(10, 0.5f);
    EXPECT_TRUE(src->isPlaying()) << "a looping clip goes on";
    src->setMute(true);
    src->pause();
    EXPECT_FALSE(src->isPlaying());
    src->unPause();
    src->stop();
    EXPECT_FALSE(src->isPlaying());

    auto* rec = HeadlessAudio::active();
    ASSERT_NE(rec, nullptr);
    auto ev = rec->events();
    // One event for each of play, mute, pause, unPause and stop; the loops add none.
    ASSERT_EQ(ev.size(), 5u);
    EXPECT_EQ(ev[0].kind, AudioEvent::Kind::Play);
    EXPECT_TRUE(ev[0].loop);
    EXPECT_EQ(ev[0].object, "audio");
    EXPECT_EQ(ev[1].kind, AudioEvent::Kind::Mute);
    EXPECT_EQ(ev[2].kind, AudioEvent::Kind::Pause);
    EXPECT_FLOAT_EQ(ev[2].volume, 0.0f) << "muted sources report no volume";
    EXPECT_EQ(ev[4].kind, AudioEvent::Kind::Stop);
}

TEST_F(EngineTest, ClipOfKnownLengthEndsAndOneShotsAreRecorded) {
    writeWav(dataDir() / "click.wav", 0.5f);
    // The address has no extension; load finds click.wav by itself.
    auto clip = AudioClip::load((dataDir() / "click").string());
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "click");
    EXPECT_NEAR(clip->length, 0.5f, 1e-3f);
    EXPECT_FALSE(AudioClip::load((dataDir() / "nothing").string()));

    auto* src = GameObject::create("sfx")->addComponent<AudioSource>();
    src->clip = clip;
    src->play();
    // One second, twice the clip's length.
    runFrames(4, 0.25f);
    EXPECT_FALSE(src->isPlaying());
    src->setVolume(0.5f);
    src->playOneShot(AudioClip::make("coin", 0.1f), 0.5f);
    auto played = HeadlessAudio::active()->played();
    EXPECT_EQ(played, (std::vector<std::string>{"click", "coin"}));
    // A one-shot's own volume is multiplied by the source's: 0.5 x 0.5.
    EXPECT_FLOAT_EQ(HeadlessAudio::active()->events().back().volume, 0.25f);

    // From a template: clip by address, played on awake.
    HeadlessAudio::active()->clear();
    Json doc = {{"name", "Jingle"}, {"components", Json::array({{{"type", "AudioSource"}, {"fields", {{"clip", (dataDir() / "click.wav").string()}, {"volume", 0.8}}}}})}};
    std::string err;
    auto t = Template::fromJson(doc, "jingle", &err);
    ASSERT_TRUE(t) << err;
    t->instantiate();
    // Nothing called play here, so the recorded clip comes from waking the instance.
    EXPECT_EQ(HeadlessAudio::active()->played(), std::vector<std::string>{"click"});
    doc["components"][0]["fields"]["clip"] = "Assets/Game/sound/none.mp3";
    // A missing clip already fails when the template is built, before any instance exists.
    EXPECT_FALSE(Template::fromJson(doc, "jingle", &err));
    EXPECT_NE(err.find("no sound file"), std::string::npos);
}
