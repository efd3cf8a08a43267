// Sound through SDL2_mixer behind the engine's audio interface: every AudioSource gets
// a mixer channel for its clip (looping music included), one-shots take a free
// channel, and volume, mute, pause and resume act on the source's channel. Clips are
// loaded once by asset address (WAV, OGG or MP3, as AudioClip finds them). A clip that
// is missing or does not decode is one warning, then silence for that address.
//
//   auto audio = std::make_shared<desktop::MixerAudio>();
//   if (audio->open()) kestle::AudioBackend::set(audio);   // else the headless one stays
#pragma once
#include "platform/kestle/Audio.h"

#include <map>
#include <set>
#include <string>

namespace desktop {

class MixerAudio : public kestle::AudioBackend {
public:
    ~MixerAudio() override;
    // Opens the audio device; false with error() set when there is none.
    bool open();
    void close();
    const std::string& error() const { return error_; }

    void handle(const kestle::AudioEvent& e) override;

    // What the mixer does for a source now (tests and the debug overlay read it).
    bool isPlaying(const void* source) const;
    bool isPaused(const void* source) const;
    // 0..128, -1 when the source has no channel.
    int volumeOf(const void* source) const;

private:
    bool open_ = false;
    bool audioInit_ = false;
    std::string error_;
    std::map<std::string, void*> chunks_; // address -> Mix_Chunk*, null when it failed
    std::map<const void*, int> channels_; // source -> channel
    std::map<int, const void*> owners_;   // channel -> source that last played on it
    void* chunk(const std::string& address);
    int channelOf(const void* source) const;
};

} // namespace desktop
