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
};

} // namespace gameplay_test
