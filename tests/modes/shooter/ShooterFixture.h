// Fixture of the shooter mode tests: the gameplay configuration with the shooter tables
// (two scale levels, three speed levels, unit damage 10 per level), the auto-press buff
// "708" ready (so it is off), mode 31, and a small stage view built in code: a unit
// ring, `levels` unit templates and a bullet template per unit.
#pragma once
#include "tests/gameplay/GameplayFixture.h"

#include "modes/shooter/ShooterLevelViewScript.h"

#include "platform/kestle/GameObject.h"

namespace shooter_test {

class ShooterFixture : public gameplay_test::GameplayFixture {
protected:
    void SetUp() override;

    // A view whose unit templates cover levels 0 .. levels - 1. Its rings are empty;
    // a test fills the lists and calls initStage.
    ShooterLevelViewScript* makeView(int levels = 4);
    // A target template with a number display, the hit trigger and a hit effect.
    kestle::GameObject* targetTemplate(const std::string& name);
    // A bullet of level lv with a collider, standing at `at`.
    kestle::GameObject* bulletAt(int lv, glm::vec3 at);

    ShooterLevelViewScript* view = nullptr;
};

} // namespace shooter_test
