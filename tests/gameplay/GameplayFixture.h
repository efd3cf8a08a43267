// Fixture of the gameplay tests: the progress tests' configuration plus the items and
// rows gameplay reads (the hole-scale buff "702", camera and gravity per scale level),
// with the bag and mgrGame started, in the common mode.
#pragma once
#include "tests/progress/ProgressFixture.h"

#include <string>

namespace gameplay_test {

// The progress tests' configuration with the gameplay additions.
std::string gameplayConfig();

class GameplayFixture : public progress_test::ProgressFixture {
protected:
    void SetUp() override;
};

} // namespace gameplay_test
