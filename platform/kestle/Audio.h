// Sound: clips by address, the AudioSource component, and the back end that would make
// the sound. The only back end now is HeadlessAudio, which records every request so
// tests can read what would have played.
//
//   auto* src = obj->addComponent<kestle::AudioSource>();
//   src->clip = kestle::AudioClip::load("Assets/Game/sound/bgm.mp3");
//   src->loop = true; src->play();
#pragma once
#include "platform/kestle/Component.h"
#include "platform/kestle/FieldCodec.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kestle {

class AudioClip {
public:
    std::string name;    // file name without folder and extension
    std::string address;
    float length = 0;    // seconds; 0 when unknown (it then plays until stopped)

    // A clip for an existing file under the assets folder (as is, or with ".wav",
    // ".ogg" or ".mp3" appended); null when there is none. The length is read from
    // WAV headers; other formats report 0.
    static std::shared_ptr<AudioClip> load(const std::string& address);
    // A clip known by name only (tests, generated sounds).
    static std::shared_ptr<AudioClip> make(std::string name, float length);
};

struct AudioEvent {
    enum class Kind { Play, PlayOneShot, Stop, Pause, Resume, Volume, Mute };
    Kind kind;
    std::string object; // the source's object name
    std::string clip;   // clip name ("" when none)
    float volume = 1;   // effective volume (0 while muted)
    bool loop = false;
    std::string address;         // the clip's asset address ("" when none or made by name)
    const void* source = nullptr; // which AudioSource asks: back ends keep a voice per source
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void handle(const AudioEvent& e) = 0;

    static AudioBackend& current();
    static void set(std::shared_ptr<AudioBackend> b);
    // Back to a fresh headless back end.
    static void reset();
};

class HeadlessAudio : public AudioBackend {
public:
    void handle(const AudioEvent& e) override;
    std::vector<AudioEvent> events() const;
    // Names of the clips started (play and one-shot), in order.
    std::vector<std::string> played() const;
    void clear();
    // The current back end when it is a HeadlessAudio, else null.
    static HeadlessAudio* active();

private:
    mutable std::mutex mu_;
    std::vector<AudioEvent> events_;
};

class AudioSource : public Behaviour {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    bool bypassEffects = false;

    void play();
    void stop();
    void pause();
    void unPause();
    void playOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale = 1.0f);
    // Playing the clip: until stop(), pause() or, for a clip of known length that does
    // not loop, the end of the clip (real time).
    bool isPlaying() const;
    float time() const;
    void setVolume(float v);
    void setMute(bool m);

    void onCreated() override;
    void onDisabled() override;

private:
    void send(AudioEvent::Kind k, const AudioClip* c, float vol) const;
    bool playing_ = false;
    bool paused_ = false;
    double startedAt_ = 0;
    double pausedAt_ = 0;
};

// Clips in templates are their address (null for none).
template <> struct FieldCodec<std::shared_ptr<AudioClip>> {
    static void read(std::shared_ptr<AudioClip>& c, const Json& j, FieldContext&);
    static Json write(const std::shared_ptr<AudioClip>& c) { return c ? Json(c->address) : Json(nullptr); }
    static void copy(const std::shared_ptr<AudioClip>& s, std::shared_ptr<AudioClip>& d, const CloneMap&) { d = s; }
};

} // namespace kestle
