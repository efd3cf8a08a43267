/*
 * Keeps the registered tweens and plays them each frame. New tweens go to pending_ and move to
 * active_ at the start of the next pass, so a pass runs over a list that does not grow under its
 * callbacks. A killed tween stays in its list until a pass finds it finished, clears registered_
 * and erases it. inst() checks the engine link on every access, so the free functions at the end
 * work on the current run's tweens.
 */
#include "platform/tween/Tweens.h"

#include "platform/kestle/Time.h"
#include "platform/tween/EngineLink.h"

#include <algorithm>

namespace tween {

Manager::Manager() : link_(std::make_unique<EngineLink>()) {}
// Defined where EngineLink is a complete type, as its unique_ptr needs to delete it.
Manager::~Manager() = default;

Manager& Manager::inst() {
    static Manager m;
    m.refresh();
    return m;
}

void Manager::refresh() {
    if (link_->ensure(kestle::FrameSlot::Tweens, [this](float dt) { advance(dt); })) clear();
}

void Manager::add(const TweenPtr& t) {
    if (!t || t->registered_) return;
    t->registered_ = true;
    pending_.push_back(t);
}

void Manager::advance(float unscaledDt) {
    // A callback that leads back here must not start a second pass over the same list.
    if (advancing_) return;
    advancing_ = true;
    const float scaledDt = unscaledDt * kestle::Time::timeScale();
    // Tweens made during this pass (pending_) start at the next one.
    active_.insert(active_.end(), pending_.begin(), pending_.end());
    pending_.clear();
    const std::size_t n = active_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Tween* t = active_[i].get();
        bool keep = !t->inSequence_ && t->advance(t->unscaled_ ? unscaledDt : scaledDt);
        // The cleared flag marks the tween for the erase below and lets play() or restart()
        // register it again.
        if (!keep) t->registered_ = false;
    }
    active_.erase(std::remove_if(active_.begin(), active_.end(), [](const TweenPtr& t) { return !t->registered_; }),
                  active_.end());
    advancing_ = false;
}

// Walks by index and reads the size each round, because callbacks may append to pending_ and move
// its storage.
int Manager::killTarget(const kestle::Object* target, bool complete) {
    int n = 0;
    for (auto* list : {&active_, &pending_})
        for (std::size_t i = 0; i < list->size(); ++i) {
            auto t = (*list)[i]; // a kill callback may add tweens: hold this one
            if (t->registered_ && !t->inSequence_ && !t->killed_ && t->targetIs(target)) {
                t->kill(complete);
                ++n;
            }
        }
    return n;
}

int Manager::killId(const std::string& id, bool complete) {
    int n = 0;
    for (auto* list : {&active_, &pending_})
        for (std::size_t i = 0; i < list->size(); ++i) {
            auto t = (*list)[i];
            if (t->registered_ && !t->inSequence_ && !t->killed_ && t->id() == id) {
                t->kill(complete);
                ++n;
            }
        }
    return n;
}

int Manager::killAll(bool complete) {
    int n = 0;
    for (auto* list : {&active_, &pending_})
        for (std::size_t i = 0; i < list->size(); ++i) {
            auto t = (*list)[i];
            if (t->registered_ && !t->inSequence_ && !t->killed_) {
                t->kill(complete);
                ++n;
            }
        }
    return n;
}

// Paused tweens do not count here, though activeCount() includes them; one waiting out its delay
// does count.
bool Manager::isTweening(const kestle::Object* target) const {
    for (auto* list : {&active_, &pending_})
        for (auto& t : *list)
            if (!t->inSequence_ && t->isPlaying() && t->targetIs(target)) return true;
    return false;
}

std::size_t Manager::activeCount() const {
    std::size_t n = 0;
    for (auto* list : {&active_, &pending_})
        for (auto& t : *list)
            if (!t->inSequence_ && !t->killed_ && !t->completed_) ++n;
    return n;
}

void Manager::setCapacity(std::size_t n) {
    active_.reserve(n);
    pending_.reserve(n);
}

void Manager::clear() {
    for (auto* list : {&active_, &pending_}) {
        // Drops tweens without killing them, so onKill_ is not called. During a pass the list
        // stays, since advance() is still indexing it, and its erase goes by this flag.
        for (auto& t : *list) t->registered_ = false;
        if (!advancing_) list->clear();
    }
}

int killTarget(const kestle::Object* target, bool complete) { return Manager::inst().killTarget(target, complete); }
int killId(const std::string& id, bool complete) { return Manager::inst().killId(id, complete); }
bool isTweening(const kestle::Object* target) { return Manager::inst().isTweening(target); }
void setCapacity(std::size_t n) { Manager::inst().setCapacity(n); }
void setCapacity(std::size_t tweeners, std::size_t sequences) { Manager::inst().setCapacity(tweeners, sequences); }

} // namespace tween
