// Particle effect state for a back end: whether it plays, from when, and how long.
// Headless, nothing is simulated: a non-looping system stops by itself once `duration`
// seconds of game time have passed since play().
//
// Like an effect object that is shown again, a system with playOnAwake starts playing
// each time it becomes enabled on an active object; hiding it stops and clears it.
#pragma once
#include "platform/kestle/Component.h"

namespace kestle {

class ParticleSystem : public Behaviour {
public:
    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    float startSize = 1.0f;
    float simulationSpeed = 1.0f;

    // With children: the same on every particle system below this object.
    void play(bool withChildren = true);
    void stop(bool withChildren = true);
    void pause(bool withChildren = true);
    void clear(bool withChildren = true);
    // Stop, clear and play again from the start.
    void restart(bool withChildren = true);
    // The same on every particle system on `root` and below it (inactive ones included),
    // for effect objects that carry no system of their own.
    static void playAll(GameObject& root);
    static void stopAll(GameObject& root);
    static void restartAll(GameObject& root);
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !isPlaying() && !paused_; }
    // Seconds of game time since play(), paused time excluded.
    float time() const;
    // Particles asked for with emit() since the last clear (a back end reads it).
    int emitted() const { return emitted_; }
    void emit(int count) { emitted_ += count > 0 ? count : 0; }

    void onEnabled() override;
    void onDisabled() override;

private:
    template <class Fn> void each(bool withChildren, Fn&& fn);
    bool playing_ = false;
    bool paused_ = false;
    float startedAt_ = 0;
    float pausedAt_ = 0;
    float pausedTotal_ = 0;
    int emitted_ = 0;
};

} // namespace kestle
