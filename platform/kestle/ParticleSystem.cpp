#include "platform/kestle/ParticleSystem.h"

#include "platform/kestle/GameObject.h"
#include "platform/kestle/Time.h"

namespace kestle {

template <class Fn> void ParticleSystem::each(bool withChildren, Fn&& fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    for (auto* p : gameObject().getComponentsInChildren<ParticleSystem>(true)) fn(*p);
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
    return (Time::time() - startedAt_ - pausedTotal_) * simulationSpeed;
}

bool ParticleSystem::isPlaying() const {
    if (!playing_) return false;
    if (!loop && duration >= 0 && (Time::time() - startedAt_ - pausedTotal_) * simulationSpeed >= duration) return false;
    return true;
}

} // namespace kestle
