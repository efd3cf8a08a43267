// What the views of the two walker fields (the small-man mode 18 and the flying-saucer
// mode 19) share: their template holders, the hole's start point, spawning one man,
// the ring and the court, and retiring a swallowed man.
//
// A swallowed man stays in the hole's load until the stage clears it, so he is never
// destroyed nor reused while the load still holds him: he leaves the view's list, is
// deactivated and kept aside under the view's holder, and once the hole no longer holds
// him (looked at on each replacement and spawn) he goes to the object pool under
// "smallMan_" and his level, from which the next man of that level is taken. Pooled men
// stay under the view's holder and end with the view, which then drops its pool
// entries.
#pragma once
#include "gameplay/stage/LevelViewScript.h"
#include "gameplay/walkers/WalkerRules.h"
#include "gameplay/walkers/WalkerScript.h"

#include "platform/kestle/ComponentRegistry.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

class WalkerFieldView : public LevelViewScript {
public:
    std::vector<kestle::Handle<kestle::GameObject>> smallManTemplateList; // index = level - 1
    std::vector<kestle::Handle<kestle::GameObject>> holeBornHolderList;
    std::vector<kestle::Handle<kestle::GameObject>> level5ManBornHolderList;
    kestle::Handle<kestle::GameObject> smallManHolder;
    kestle::Handle<kestle::GameObject> smallManRoundHolder;
    kestle::Handle<kestle::GameObject> areaLeftBottomHolder, areaRightTopHolder;
    std::vector<kestle::Handle<WalkerScript>> smallManList;
    // Swallowed men the hole's load may still hold.
    std::vector<kestle::Handle<WalkerScript>> retiredManList;

    // The hole and the camera to a random start point (index 0 to 5); 0.2 s later the
    // view spawns its men (spawnAfterStart).
    void adaptHolePosAndCamera() override;
    // One man of `level` at `position` (the zero vector: near the hole), looking at the
    // hole; null when the level has no template.
    WalkerScript* initSmallMan(int level, glm::vec3 position, bool bAutoMove, bool bInitNoMove);
    // The ring of 60 men around the hole and the 5 standing court men.
    void initHoleRoundSmallMan();
    void initLevel5SmallManInCourt();

    glm::vec3 holePosition() const;
    walkers::WalkArea fieldArea() const;
    // Every man starts a random walk (the standing court men too when `withStanding`).
    void startAllWalks(bool withStanding);
    void stopAllWalks();
    // The men of the view that still exist.
    int liveManCount() const;
    // The pool key of the men of a level.
    static std::string poolKey(int level) { return "smallMan_" + std::to_string(level); }

    void onRemoved() override;

protected:
    virtual void spawnAfterStart() = 0;
    // Called for every man the view spawns.
    virtual void onManSpawned() {}
    // The walker of a swallowed object, when it is one of this view's own men.
    template <class T> T* swallowedMan(const std::any& d) const {
        auto* const* e = std::any_cast<EatableObjectScript*>(&d);
        if (!e || !*e || (*e)->isDestroyed()) return nullptr;
        auto* man = dynamic_cast<T*>(*e);
        return man && man->bSmallMan && owns(man) ? man : nullptr;
    }
    bool owns(const WalkerScript* man) const;
    // Whether this is the stage's current view. A preloaded next view of the same mode
    // listens to the same messages, but the play is the current view's.
    bool isCurrentView() const;
    // Takes a swallowed man off the field (see the header).
    void retire(WalkerScript* man);

private:
    void sweepRetired();
    // A pooled man of `level` of this view, made ready to be placed again; else null.
    kestle::GameObject* takePooled(int level);
    bool holeHolds(const WalkerScript* man) const;
    WalkerScript* place(kestle::GameObject* obj, int level);
};

namespace field {
template <class T> void describeFieldView(kestle::ClassBuilder<T>& c) {
    c.template base<LevelViewScript>();
    c.field("smallManTemplateList", &T::smallManTemplateList);
    c.field("holeBornHolderList", &T::holeBornHolderList);
    c.field("level5ManBornHolderList", &T::level5ManBornHolderList);
    c.field("smallManHolder", &T::smallManHolder);
    c.field("smallManRoundHolder", &T::smallManRoundHolder);
    c.field("areaLeftBottomHolder", &T::areaLeftBottomHolder);
    c.field("areaRightTopHolder", &T::areaRightTopHolder);
}
} // namespace field
