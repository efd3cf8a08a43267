// Fixture of the walker and dinosaur tests: the gameplay configuration with rows of
// small_man_db (level 4 with a speed of 0 and level 5 with a negative one, as a bad
// remote document could send), the physics layers, and a frame driver that pumps the
// message bus.
#pragma once
#include "GameplayFixture.h"

#include "platform/kestle/GameObject.h"

#include <glm/glm.hpp>

#include <string>

namespace gameplay_test {

std::string walkerConfig();

class WalkerFixture : public GameplayFixture {
protected:
    static constexpr float kStep = 0.02f; // one physics step a frame
    void SetUp() override;
    void frames(int n);
    // A corner object of a walking area.
    static kestle::GameObject* corner(const std::string& name, glm::vec3 pos);
    // The ground (80 x 80, top at 0) with an opening of `radius` that follows `hole`.
    static kestle::GameObject* ground(kestle::GameObject* hole, float radius);
    // A trigger sphere on `o`, with the kinematic body the hole's checks carry.
    static void trigger(kestle::GameObject* o, float radius);
    // A check of the hole: a child of `hole` on `layer` with a trigger of `radius`.
    static kestle::GameObject* holeCheck(kestle::GameObject* hole, const std::string& name, int layer, float radius);
};

} // namespace gameplay_test
