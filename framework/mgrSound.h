// Sound effects and the one music track, by sound-table id or by file name.
//
//   mgrSound::playSoundById("10002");        // a row of db::sound_db
//   mgrSound::playMusicById("2", true);
//   mgrSound::setMusicEnabled(false);       // saved as "music" = "0"
//
// mgrSound is a behaviour on Main's object; when created it makes two child objects
// named "audio", one with the sound-effect source and one with the music source (the
// music object is named "__none" until a track starts, then after the last track
// started). Clips load on demand from "Assets/Game/sound/<name>" through the resource
// loader. Effect clips are kept for the whole run, also a failed load (as no clip), so
// a missing file is not asked for again. The two switches are saved in the save record
// under "music" and "sound" ("1" on, "0" off; missing or empty means on). Volumes are
// not saved. Everything runs on the main thread.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/kestle/Audio.h"
#include "platform/kestle/Component.h"
#include "platform/kestle/Object.h"

class mgrSound : public kestle::Behaviour {
public:
    static constexpr const char* SOUND_PATH_FORMAT = "Assets/Game/sound/{0}";
    static constexpr const char* KEY_MUSIC = "music";
    static constexpr const char* KEY_SOUND = "sound";
    static constexpr const char* NO_MUSIC_OBJECT_NAME = "__none";

    static inline kestle::Handle<kestle::AudioSource> soundAudioSource;
    static inline kestle::Handle<kestle::AudioSource> musicAudioSource;
    static inline std::map<std::string, std::shared_ptr<kestle::AudioClip>> clipCache;
    static inline std::optional<std::string> lastMusicName;
    static inline std::map<std::string, float> soundPlayTime;

    void onCreated() override;

    static void playSoundById(const std::string& id);
    static void playSound(const std::string& soundName);
    static void playSound(const std::shared_ptr<kestle::AudioClip>& clip);
    // Plays unless this call started the same sound less than `deltaTime` s ago.
    static void playSoundIfTimeout(const std::string& soundName, float deltaTime);
    static void playMusicById(const std::string& id, bool loop);
    static void playMusic(const std::string& soundName, bool loop);

    // Stops the music; resumeMusic starts the last track again from its beginning
    // (not while music is switched off).
    static void pauseMusic();
    static void resumeMusic();
    static void pauseSound();
    static void resumeSound();

    static bool musicEnabled();
    static void setMusicEnabled(bool on);
    static bool soundEnabled();
    static void setSoundEnabled(bool on);

    // 1 while the source does not exist; writes then do nothing.
    static float musicVolume();
    static void setMusicVolume(float v);
    static float soundVolume();
    static void setSoundVolume(float v);

    // The address a sound file loads from.
    static std::string soundAddress(const std::string& soundName);
    // Tests: forget the sources, the cache and the last track.
    static void reset();
};
