#include "GameplayFixture.h"

#include "gameplay/joystick/JoyStick.h"

namespace gameplay_test {

std::string gameplayConfig() {
    std::string cfg = progress_test::defaultConfig();
    auto put = [&cfg](const std::string& after, const std::string& text) {
        auto at = cfg.find(after);
        if (at != std::string::npos) cfg.insert(at + after.size(), text);
    };
    put(R"("item_db": {)", R"(
    "702": {"id": "702", "initCount": 1},)");
    return cfg;
}

void GameplayFixture::SetUp() {
    ProgressFixture::SetUp();
    JoyStick::reset();
    progress_test::loadConfig(gameplayConfig());
    startBagAndTimers();
    startGame();
    mgrGame::setUsingModeId(0);
}

} // namespace gameplay_test
