// Sound effects and music (see mgrSound.h).
#include "framework/mgrSound.h"

#include <filesystem>

#include "framework/config/db.h"
#include "framework/record/FileRecord.h"
#include "framework/res/ResLoader.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Time.h"

KESTLE_COMPONENT(mgrSound) {}

namespace {

// Anything but an exact "0" counts as on, so a player without saved settings hears sound.
bool switchOn(const char* key) {
    auto v = FileRecord::getData(key);
    return !v || v->empty() || *v != "0";
}

// A clip made from the loaded file; the name is the file name without its extension.
std::shared_ptr<kestle::AudioClip> clipOf(const std::string& soundName, const std::shared_ptr<res::TextAsset>& asset) {
    // The asset only shows that the load succeeded; its contents are not read here. A failed load
    // gives null, which the callers treat as no clip.
    if (!asset) return nullptr;
    auto clip = kestle::AudioClip::make(std::filesystem::path(soundName).stem().string(), 0);
    clip->address = mgrSound::soundAddress(soundName);
    return clip;
}

kestle::AudioSource* makeSource(kestle::GameObject& parent) {
    auto* obj = kestle::GameObject::create("audio", &parent);
    auto* src = obj->addComponent<kestle::AudioSource>();
    src->playOnAwake = false;
    src->bypassEffects = true;
    return src;
}

} // namespace

std::string mgrSound::soundAddress(const std::string& soundName) {
    std::string address = SOUND_PATH_FORMAT;
    // Swaps the three characters of {0} for the name: "click.mp3" gives
    // "Assets/Game/sound/click.mp3".
    return address.replace(address.find("{0}"), 3, soundName);
}

void mgrSound::onCreated() {
    soundAudioSource = makeSource(gameObject());
    // Both sources start out on objects named "audio"; only the music one is renamed, because
    // resumeMusic compares that name with lastMusicName to learn which track the source holds.
    auto* music = makeSource(gameObject());
    music->gameObject().setName(NO_MUSIC_OBJECT_NAME);
    musicAudioSource = music;
}

void mgrSound::playSoundById(const std::string& id) {
    if (auto row = db::sound_db(id)) playSound(row->fileName);
}

void mgrSound::playSound(const std::string& soundName) {
    if (soundName.empty() || !soundEnabled()) return;
    auto cached = clipCache.find(soundName);
    if (cached != clipCache.end()) {
        playSound(cached->second);
        return;
    }
    // Requests made while the file loads share the load; each answer plays once.
    ResLoader::loadRes<res::TextAsset>(soundAddress(soundName), [soundName](std::shared_ptr<res::TextAsset> asset) {
        // operator[] inserts the entry even when the load failed, which is what stops later
        // requests. When several loads of one name answer, the first clip made is reused.
        auto& entry = clipCache[soundName];
        if (!entry) entry = clipOf(soundName, asset);
        if (entry) playSound(entry);
    });
}

void mgrSound::playSound(const std::shared_ptr<kestle::AudioClip>& clip) {
    // Checked again here because the switch may have gone off while the clip was loading.
    if (!clip || !soundEnabled()) return;
    float volume = soundVolume();
    if (volume <= 0) return;
    if (auto src = soundAudioSource.lock()) src->playOneShot(clip, volume);
}

void mgrSound::playSoundIfTimeout(const std::string& soundName, float deltaTime) {
    if (!soundEnabled()) return;
    float now = kestle::Time::time();
    auto it = soundPlayTime.find(soundName);
    if (it != soundPlayTime.end() && now < it->second) return;
    // Stores the earliest time for the next play: started at 10.0 with deltaTime 0.5, calls before
    // 10.5 are dropped. The window is set whether or not the file loads, and dropped calls do not
    // extend it.
    soundPlayTime[soundName] = now + deltaTime;
    playSound(soundName);
}

void mgrSound::playMusicById(const std::string& id, bool loop) {
    if (auto row = db::sound_db(id)) playMusic(row->fileName, loop);
}

void mgrSound::playMusic(const std::string& soundName, bool loop) {
    if (soundName.empty()) return;
    if (!musicEnabled()) {
        lastMusicName = soundName; // starts when music is switched on
        return;
    }
    // The running track plays on until the new clip is ready. The name is recorded only once the
    // new track starts, so a failed load leaves lastMusicName as it was.
    ResLoader::loadRes<res::TextAsset>(soundAddress(soundName), [soundName, loop](std::shared_ptr<res::TextAsset> asset) {
        auto clip = clipOf(soundName, asset);
        if (!clip) {
            kestle::Log::warning("load sound error:" + soundName);
            return;
        }
        if (!musicEnabled()) return;
        auto src = musicAudioSource.lock();
        if (!src) return;
        src->loop = loop;
        src->clip = clip;
        src->play();
        lastMusicName = soundName;
        src->gameObject().setName(soundName);
    });
}

void mgrSound::pauseMusic() {
    if (auto src = musicAudioSource.lock()) src->stop();
}

void mgrSound::resumeMusic() {
    if (!lastMusicName || lastMusicName->empty()) return;
    // An ad that ends after the player switched music off must not bring it back.
    if (!musicEnabled()) return;
    auto src = musicAudioSource.lock();
    // Restarts in place only if the source holds the last track. After playMusic was called with
    // music off, the object still has its old name, so the request goes through playMusic, which
    // loads the file.
    if (src && src->gameObject().name() == *lastMusicName && src->clip) {
        src->play();
        return;
    }
    playMusic(*lastMusicName, true);
}

void mgrSound::pauseSound() {
    // Volume 0 mutes effects until resumeSound, because playSound gives up at a volume of 0 or
    // less. The stop below cuts off what is already playing.
    setSoundVolume(0);
    if (auto src = soundAudioSource.lock()) src->stop();
}

// Goes to full volume, not to the value in use before pauseSound.
void mgrSound::resumeSound() { setSoundVolume(1); }

bool mgrSound::musicEnabled() { return switchOn(KEY_MUSIC); }

void mgrSound::setMusicEnabled(bool on) {
    // Saved first, because resumeMusic reads the switch back and would return early on the old
    // value.
    FileRecord::setData(KEY_MUSIC, on ? "1" : "0");
    if (on) {
        resumeMusic();
    } else {
        pauseMusic();
    }
}

bool mgrSound::soundEnabled() { return switchOn(KEY_SOUND); }

void mgrSound::setSoundEnabled(bool on) {
    FileRecord::setData(KEY_SOUND, on ? "1" : "0");
    if (on) {
        resumeSound();
    } else {
        pauseSound();
    }
}

float mgrSound::musicVolume() {
    auto src = musicAudioSource.lock();
    return src ? src->volume : 1.0f;
}

void mgrSound::setMusicVolume(float v) {
    if (auto src = musicAudioSource.lock()) src->setVolume(v);
}

float mgrSound::soundVolume() {
    auto src = soundAudioSource.lock();
    return src ? src->volume : 1.0f;
}

void mgrSound::setSoundVolume(float v) {
    if (auto src = soundAudioSource.lock()) src->setVolume(v);
}

void mgrSound::reset() {
    soundAudioSource.reset();
    musicAudioSource.reset();
    clipCache.clear();
    lastMusicName.reset();
    soundPlayTime.clear();
}
