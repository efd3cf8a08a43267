/*
 * Turns the engine's audio events into SDL_mixer calls. After open() succeeds, handle() fetches
 * the clip through chunk(), plays it on a channel and records the pairing in two maps, one by
 * source and one by channel. A source holds a channel only while both maps agree, which
 * channelOf() checks for later events and for the queries. close() frees the cached clips and
 * resets the state, so open() can be called again.
 */
#include "platform/desktop/MixerAudio.h"

#include "platform/kestle/Application.h"
#include "platform/kestle/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <filesystem>

namespace desktop {
namespace {
constexpr int kChannels = 32;
// Adding 0.5 rounds to nearest: 0.3 gives 38.4 + 0.5, cut to 38; anything above 1 gives 128.
int mixVolume(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }
} // namespace

MixerAudio::~MixerAudio() { close(); }

bool MixerAudio::open() {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error_ = std::string("no audio: ") + SDL_GetError();
        return false;
    }
    // Set before the device is opened, so that close() on the failure path still shuts the
    // subsystem down while open_ is false.
    audioInit_ = true;
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error_ = std::string("no audio device: ") + Mix_GetError();
        close();
        return false;
    }
    Mix_AllocateChannels(kChannels);
    open_ = true;
    return true;
}

void MixerAudio::close() {
    if (open_) {
        // Channels stop before their chunks are freed, since a playing channel still reads its
        // chunk.
        Mix_HaltChannel(-1);
        for (auto& [a, c] : chunks_)
            if (c) Mix_FreeChunk(static_cast<Mix_Chunk*>(c));
        chunks_.clear();
        channels_.clear();
        owners_.clear();
        Mix_CloseAudio();
        Mix_Quit();
        open_ = false;
    }
    if (audioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioInit_ = false;
}

void* MixerAudio::chunk(const std::string& address) {
    auto it = chunks_.find(address);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = nullptr;
    std::string base = kestle::Application::resolveAsset(address);
    std::error_code ec;
    std::string why = "no file";
    // The empty extension comes first, so an address that already names its file is taken as is.
    for (const char* ext : {"", ".wav", ".ogg", ".mp3"}) {
        std::string f = base + ext;
        if (!std::filesystem::is_regular_file(f, ec)) continue;
        c = Mix_LoadWAV(f.c_str());
        if (c) break;
        why = std::string("does not decode: ") + Mix_GetError();
    }
    // Remembered either way: a clip that failed warns once, not on every play.
    if (!c) kestle::Log::warning("audio: clip \"" + address + "\" is silent (" + why + ")");
    chunks_[address] = c;
    return c;
}

int MixerAudio::channelOf(const void* source) const {
    auto it = channels_.find(source);
    if (it == channels_.end()) return -1;
    // The channel may since have been taken by someone else.
    auto o = owners_.find(it->second);
    return o != owners_.end() && o->second == source ? it->second : -1;
}

void MixerAudio::handle(const kestle::AudioEvent& e) {
    using K = kestle::AudioEvent::Kind;
    if (!open_) return;
    int ch = channelOf(e.source);
    switch (e.kind) {
    case K::Play:
    case K::PlayOneShot: {
        if (e.address.empty()) {
            // The prefixed null entry only marks the clip as warned about; emplace succeeds the
            // first time alone.
            if (chunks_.emplace("name:" + e.clip, nullptr).second)
                kestle::Log::warning("audio: clip \"" + e.clip + "\" has no address; silent");
            return;
        }
        auto* c = static_cast<Mix_Chunk*>(chunk(e.address));
        if (!c) return;
        bool own = e.kind == K::Play;
        if (own && ch >= 0) Mix_HaltChannel(ch);
        int played = Mix_PlayChannel(own && ch >= 0 ? ch : -1, c, own && e.loop ? -1 : 0);
        if (played < 0) {
            // Every channel busy: the sound is dropped, as a phone's mixer does.
            return;
        }
        Mix_Volume(played, mixVolume(e.volume));
        // A one-shot records null, so a source whose finished sound used this channel no longer
        // matches and cannot stop or mute it.
        owners_[played] = own ? e.source : nullptr;
        if (own) channels_[e.source] = played;
        break;
    }
    case K::Stop:
        if (ch >= 0) Mix_HaltChannel(ch);
        // The owners_ entry may stay: channelOf() looks in channels_ first.
        channels_.erase(e.source);
        break;
    case K::Pause:
        if (ch >= 0) Mix_Pause(ch);
        break;
    case K::Resume:
        if (ch >= 0) Mix_Resume(ch);
        break;
    case K::Volume:
    case K::Mute:
        if (ch >= 0) Mix_Volume(ch, mixVolume(e.volume));
        break;
    }
}

bool MixerAudio::isPlaying(const void* source) const {
    int ch = channelOf(source);
    // SDL_mixer counts a paused channel as playing, so both states are asked.
    return ch >= 0 && Mix_Playing(ch) && !Mix_Paused(ch);
}

bool MixerAudio::isPaused(const void* source) const {
    int ch = channelOf(source);
    return ch >= 0 && Mix_Playing(ch) && Mix_Paused(ch);
}

int MixerAudio::volumeOf(const void* source) const {
    int ch = channelOf(source);
    // A volume of -1 reads the channel's level without changing it.
    return ch >= 0 ? Mix_Volume(ch, -1) : -1;
}

} // namespace desktop
