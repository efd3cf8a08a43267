/*
 * Tracks whether effects play by flags and time stamps from Time::time(); no timer runs, so the
 * end of a non-looping effect is worked out whenever isPlaying() is asked. Play, stop, pause,
 * clear and restart go through each(), which applies one lambda to this system or to the whole
 * object tree. playing_ and paused_ are never both true.
 */
#include "platform/kestle/ParticleSystem.h"

#include "platform/kestle/GameObject.h"
#include "platform/kestle/Time.h"

namespace kestle {

namespace {
// Every system on `o` and below it, inactive ones included, self first and then depth
// first; walked in place, as the calls below change no tree.
template <class Fn> void eachBelow(GameObject& o, Fn& fn) {
    for (auto& c : o.components())
        if (!c->isDestroyed())
            if (auto* p = dynamic_cast<ParticleSystem*>(c.get())) fn(*p);
    // A destroyed child hides its whole subtree from the walk.
    for (auto& ch : o.children())
        if (!ch->isDestroyed()) eachBelow(*ch, fn);
}
} // namespace

template <class Fn> void ParticleSystem::each(bool withChildren, Fn&& fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    eachBelow(gameObject(), fn);
}

void ParticleSystem::onEnabled() {
    if (playOnAwake) restart(false);
}

void ParticleSystem::onDisabled() {
    stop(false);
    clear(false);
}

void ParticleSystem::restart(bool withChildren) {
    each(withChildren, [](ParticleSystem& p) {
        // Both flags are cleared first because play() would resume a paused system and ignore a
        // running one.
        p.playing_ = false;
        p.paused_ = false;
        p.emitted_ = 0;
        p.play(false);
    });
}

void ParticleSystem::playAll(GameObject& root) {
    for (auto* p : root.getComponentsInChildren<ParticleSystem>(true)) p->play(false);
}

void ParticleSystem::stopAll(GameObject& root) {
    for (auto* p : root.getComponentsInChildren<ParticleSystem>(true)) p->stop(false);
}

void ParticleSystem::restartAll(GameObject& root) {
    for (auto* p : root.getComponentsInChildren<ParticleSystem>(true)) p->restart(false);
}

void ParticleSystem::play(bool withChildren) {
    each(withChildren, [](ParticleSystem& p) {
        // Tested before isPlaying(), which is false while paused; otherwise resuming would start
        // the clock again from zero.
        if (p.paused_) {
            p.pausedTotal_ += Time::time() - p.pausedAt_;
            p.paused_ = false;
            p.playing_ = true;
            return;
        }
        if (p.isPlaying()) return;
        p.playing_ = true;
        p.startedAt_ = Time::time();
        p.pausedTotal_ = 0;
    });
}

void ParticleSystem::stop(bool withChildren) {
    each(withChildren, [](ParticleSystem& p) {
        p.playing_ = false;
        p.paused_ = false;
    });
}

void ParticleSystem::pause(bool withChildren) {
    each(withChildren, [](ParticleSystem& p) {
        if (!p.isPlaying()) return;
        p.playing_ = false;
        p.paused_ = true;
        p.pausedAt_ = Time::time();
    });
}

void ParticleSystem::clear(bool withChildren) {
    each(withChildren, [](ParticleSystem& p) { p.emitted_ = 0; });
}

float ParticleSystem::time() const {
    if (paused_) return (pausedAt_ - startedAt_ - pausedTotal_) * simulationSpeed;
    if (!playing_) return 0;
    // Started at 10, paused from 12 to 15 and read at 16, this gives 16 - 10 - 3 = 3 seconds at
    // speed 1.
    return (Time::time() - startedAt_ - pausedTotal_) * simulationSpeed;
}

bool ParticleSystem::isPlaying() const {
    if (!playing_) return false;
    // The clock is scaled, so duration 5 at simulationSpeed 2 ends after 2.5 seconds; a negative
    // duration never ends.
    if (!loop && duration >= 0 && (Time::time() - startedAt_ - pausedTotal_) * simulationSpeed >= duration) return false;
    return true;
}

} // namespace kestle
