// The tween manager: runs every registered tween once per frame in the engine's
// Tweens slot (game time scaled by Time::timeScale, or unscaled for tweens that ask),
// and finds tweens by target or id to kill them.
//
// Manager::inst() follows the live engine: when the engine it ran in is gone, it drops
// the tweens of that run and attaches to the current one.
#pragma once
#include "platform/tween/Tween.h"

#include <cstddef>
#include <string>
#include <vector>

namespace tween {

class EngineLink;

class Manager {
public:
    Manager();
    ~Manager();
    static Manager& inst();

    void add(const TweenPtr& t);
    // One frame of `unscaledDt` real seconds.
    void advance(float unscaledDt);

    // Kills the top-level tweens of `target` (or with `id`); returns how many.
    int killTarget(const kestle::Object* target, bool complete = false);
    int killId(const std::string& id, bool complete = false);
    int killAll(bool complete = false);
    bool isTweening(const kestle::Object* target) const;
    // Tweens that are registered and not finished (paused ones included).
    std::size_t activeCount() const;

    // Room reserved for this many tweens, so steady use does not allocate.
    void setCapacity(std::size_t tweens);
    // Room for tweens and sequences together (the manager keeps one list of both).
    void setCapacity(std::size_t tweeners, std::size_t sequences) { setCapacity(tweeners + sequences); }
    std::size_t capacity() const { return active_.capacity(); }
    void clear();

private:
    void refresh();
    std::vector<TweenPtr> active_, pending_;
    bool advancing_ = false;
    std::unique_ptr<EngineLink> link_;
};

// Facade over Manager::inst().
int killTarget(const kestle::Object* target, bool complete = false);
int killId(const std::string& id, bool complete = false);
bool isTweening(const kestle::Object* target);
void setCapacity(std::size_t tweens);
void setCapacity(std::size_t tweeners, std::size_t sequences);

} // namespace tween
