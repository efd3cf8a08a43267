// Fixture of the pay and money-machine tests: the gameplay configuration with a small
// hole capacity (3 at level 0), the sell-price buff item "703" (1 = not running), a
// tornado stage row, and helpers for a hole with its money text model and a load.
#pragma once
#include "GameplayFixture.h"

#include "gameplay/eat/EatableObjectScript.h"
#include "gameplay/hole/playerHoleRealScript.h"

#include "platform/kestle/GameObject.h"
#include "platform/kestle/Scene.h"

#include <string>

namespace gameplay_test {

std::string moneyConfig();

class MoneyFixture : public GameplayFixture {
protected:
    void SetUp() override;

    // A hole object with doors, a rim and the money text template.
    playerHoleRealScript* makeHole(kestle::GameObject* parent = nullptr);
    // An inactive swallowed object of the given type (as a prop is after its fall).
    EatableObjectScript* swallowed(int eatType, int colorType = 0);
    // An instance of the template at `address` under `parent` (fails the test when the
    // template does not load).
    kestle::GameObject* instance(const std::string& address, kestle::GameObject* parent = nullptr);
    // Every object of the active scene, descendants included.
    static int sceneObjectCount();
    // The shown (rising) money text's value, or "" when none shows.
    static std::string shownText();
    // Item `id` to 0 (a buff running) or back to 1.
    void setBuff(const char* id, bool running);
    void pump() { QKEventDispatcher::Update(); }

    int made = 0;
};

} // namespace gameplay_test
