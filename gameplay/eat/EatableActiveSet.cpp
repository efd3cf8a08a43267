/*
 * Keeps the list of props that need work this frame and runs it from a single driver object,
 * created on demand. Props enter through add, and tick calls onEatFrame on them, then drops those
 * that are gone or whose flags no longer ask for work. The state is one static instance shared by
 * all these functions.
 */
#include "gameplay/eat/EatableActiveSet.h"

#include "gameplay/eat/EatableObjectScript.h"

#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/GameObject.h"

#include <algorithm>
#include <vector>

namespace {

// The driver: one behaviour whose onFrame runs the set.
class EatableActiveDriver : public kestle::Behaviour {
public:
    void onFrame() override { EatableActiveSet::tick(); }
};

struct State {
    std::vector<kestle::Handle<EatableObjectScript>> active;
    std::vector<kestle::Handle<EatableObjectScript>> pass; // reused, so a pass allocates nothing
    kestle::Handle<EatableActiveDriver> driver;
};

State& state() {
    static State s;
    return s;
}

} // namespace

void EatableActiveSet::ensureDriver() {
    auto& s = state();
    if (s.driver) return;
    auto* obj = kestle::GameObject::create("EatableActiveDriver");
    if (!obj) return;
    // Keeps the driver alive across scene loads, since later views use it as well.
    kestle::dontDestroyOnLoad(obj);
    s.driver = kestle::Handle<EatableActiveDriver>(obj->addComponent<EatableActiveDriver>());
}

void EatableActiveSet::add(EatableObjectScript& e) {
    auto& s = state();
    ensureDriver();
    // A prop listed twice would get its pull twice in one frame, so a repeated add is ignored.
    for (const auto& h : s.active)
        if (h.get() == &e) return;
    s.active.emplace_back(&e);
}

void EatableActiveSet::tick() {
    auto& s = state();
    // Work on a copy: a prop's work may add others (or itself) to the set.
    s.pass.assign(s.active.begin(), s.active.end());
    for (const auto& h : s.pass) {
        auto* e = h.get();
        // needsFrameWork is asked again here because an earlier prop's work in the same pass may
        // have changed this one. A disabled prop is skipped but stays listed while its flags are
        // set.
        if (e && e->needsFrameWork() && e->isActiveAndEnabled()) e->onEatFrame();
    }
    // Runs after the loop, on the real list, so props that settled in this pass leave at once,
    // while those added during it stay and get their first frame in the next pass.
    s.active.erase(std::remove_if(s.active.begin(), s.active.end(),
                                  [](const auto& h) {
                                      auto* e = h.get();
                                      return !e || !e->needsFrameWork();
                                  }),
                   s.active.end());
    s.pass.clear();
}

size_t EatableActiveSet::size() { return state().active.size(); }

void EatableActiveSet::reset() {
    auto& s = state();
    s.active.clear();
    s.pass.clear();
    s.driver.reset();
}
