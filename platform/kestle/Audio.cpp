/*
 * Finds sound files, tracks what each AudioSource is doing, and passes its requests to one
 * replaceable back end. A source never asks the back end for its position: it derives time and end
 * of clip from the real-time clock, its start stamp and the clip length. State changes go through
 * send, which builds an AudioEvent for the current back end. HeadlessAudio records those events
 * under a mutex so they can be read back.
 */
#include "platform/kestle/Audio.h"

#include "platform/kestle/Application.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Time.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace kestle {

// ---- clips ---------------------------------------------------------------------------
namespace {
// Length of a PCM WAV file from its "fmt " and "data" chunks; 0 when it is not one.
float wavLength(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    char riff[12];
    if (!in.read(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) return 0;
    uint32_t byteRate = 0;
    // The limit of 64 chunks bounds the walk through a malformed file.
    for (int guard = 0; guard < 64 && in; ++guard) {
        char id[4];
        uint32_t size = 0;
        if (!in.read(id, 4) || !in.read(reinterpret_cast<char*>(&size), 4)) return 0;
        if (std::memcmp(id, "fmt ", 4) == 0 && size >= 16) {
            char fmt[16];
            if (!in.read(fmt, 16)) return 0;
            // The byte rate sits 8 bytes into the "fmt " body. That chunk must come before "data",
            // or the length is reported as 0.
            std::memcpy(&byteRate, fmt + 8, 4);
            // Chunks are padded to an even length: for size 17, 16 bytes are already read, so 2
            // more are skipped.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(id, "data", 4) == 0) {
            // Data bytes over bytes per second: 176400 / 88200 gives 2 seconds.
            return byteRate ? static_cast<float>(size) / static_cast<float>(byteRate) : 0;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return 0;
}
} // namespace

std::shared_ptr<AudioClip> AudioClip::load(const std::string& address) {
    std::string base = Application::resolveAsset(address);
    std::error_code ec;
    for (const char* ext : {"", ".wav", ".ogg", ".mp3"}) {
        std::string f = base + ext;
        // The error_code overload returns false on a file system error instead of throwing, so the
        // next extension is tried.
        if (!std::filesystem::is_regular_file(f, ec)) continue;
        auto c = std::make_shared<AudioClip>();
        c->address = address;
        c->name = std::filesystem::path(f).stem().string();
        c->length = wavLength(f);
        return c;
    }
    return nullptr;
}

std::shared_ptr<AudioClip> AudioClip::make(std::string name, float length) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->length = length;
    return c;
}

void FieldCodec<std::shared_ptr<AudioClip>>::read(std::shared_ptr<AudioClip>& c, const Json& j, FieldContext&) {
    if (j.is_null()) {
        c.reset();
        return;
    }
    if (!j.is_string()) detail::fieldTypeError("a clip address", j);
    c = AudioClip::load(j.get<std::string>());
    if (!c) throw FieldError("no sound file at \"" + j.get<std::string>() + "\"");
}

// ---- back ends ---------------------------------------------------------------------------
namespace {
std::shared_ptr<AudioBackend>& backend() {
    static std::shared_ptr<AudioBackend> b = std::make_shared<HeadlessAudio>();
    return b;
}
} // namespace

AudioBackend& AudioBackend::current() { return *backend(); }
// Null is ignored, which keeps current() able to dereference the pointer.
void AudioBackend::set(std::shared_ptr<AudioBackend> b) {
    if (b) backend() = std::move(b);
}
void AudioBackend::reset() { backend() = std::make_shared<HeadlessAudio>(); }

void HeadlessAudio::handle(const AudioEvent& e) {
    std::lock_guard lk(mu_);
    events_.push_back(e);
}
// Returns a copy made under the lock, so the caller can walk it while new events arrive.
std::vector<AudioEvent> HeadlessAudio::events() const {
    std::lock_guard lk(mu_);
    return events_;
}
std::vector<std::string> HeadlessAudio::played() const {
    std::lock_guard lk(mu_);
    std::vector<std::string> out;
    for (auto& e : events_)
        if (e.kind == AudioEvent::Kind::Play || e.kind == AudioEvent::Kind::PlayOneShot) out.push_back(e.clip);
    return out;
}
void HeadlessAudio::clear() {
    std::lock_guard lk(mu_);
    events_.clear();
}
HeadlessAudio* HeadlessAudio::active() { return dynamic_cast<HeadlessAudio*>(backend().get()); }

// ---- source ----------------------------------------------------------------------------
void AudioSource::send(AudioEvent::Kind k, const AudioClip* c, float vol) const {
    AudioEvent e{k, gameObjectPtr() ? name() : std::string(), c ? c->name : std::string(), mute ? 0.0f : vol, loop,
                 c ? c->address : std::string(), this};
    AudioBackend::current().handle(e);
}

void AudioSource::onCreated() {
    if (playOnAwake && clip) play();
}

void AudioSource::onDisabled() {
    // A disabled source falls silent, as its object going inactive does.
    if (playing_ || paused_) stop();
}

// Also restarts a playing or paused source from the beginning, without sending a Stop first.
void AudioSource::play() {
    if (!clip) {
        Log::warning("AudioSource on \"" + (gameObjectPtr() ? name() : std::string("?")) + "\": play without a clip");
        return;
    }
    playing_ = true;
    paused_ = false;
    startedAt_ = Time::realtimeSinceStartup();
    send(AudioEvent::Kind::Play, clip.get(), volume);
}

void AudioSource::stop() {
    // Remembered before the flags are cleared, so a source that was never started sends no Stop. A
    // clip that ran out still has playing_ set and does send one.
    bool was = playing_ || paused_;
    playing_ = false;
    paused_ = false;
    if (was) send(AudioEvent::Kind::Stop, clip.get(), volume);
}

void AudioSource::pause() {
    // Uses isPlaying() rather than the flag, so a clip that has already ended cannot be paused.
    if (!isPlaying()) return;
    playing_ = false;
    paused_ = true;
    pausedAt_ = Time::realtimeSinceStartup();
    send(AudioEvent::Kind::Pause, clip.get(), volume);
}

void AudioSource::unPause() {
    if (!paused_) return;
    paused_ = false;
    playing_ = true;
    // Moves the start forward by the length of the pause. Started at 10, paused at 12, resumed at
    // 15: the start becomes 13 and time() is still 2 at pitch 1.
    startedAt_ += Time::realtimeSinceStartup() - pausedAt_;
    send(AudioEvent::Kind::Resume, clip.get(), volume);
}

// Leaves the playing state alone, so one-shots do not affect isPlaying() or time().
void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale) {
    if (!c) return;
    send(AudioEvent::Kind::PlayOneShot, c.get(), volume * volumeScale);
}

float AudioSource::time() const {
    if (paused_) return static_cast<float>((pausedAt_ - startedAt_) * pitch);
    if (!playing_) return 0;
    return static_cast<float>((Time::realtimeSinceStartup() - startedAt_) * pitch);
}

bool AudioSource::isPlaying() const {
    if (!playing_) return false;
    // The end is worked out on demand; playing_ stays true after it. A clip of length 0 has no
    // known end and counts as playing until stopped or paused.
    if (!loop && clip && clip->length > 0 && time() >= clip->length) return false;
    return true;
}

void AudioSource::setVolume(float v) {
    volume = std::clamp(v, 0.0f, 1.0f);
    send(AudioEvent::Kind::Volume, clip.get(), volume);
}

void AudioSource::setMute(bool m) {
    // Setting the same value again sends no event, unlike setVolume, which sends one on each call.
    if (mute == m) return;
    mute = m;
    send(AudioEvent::Kind::Mute, clip.get(), volume);
}

} // namespace kestle
