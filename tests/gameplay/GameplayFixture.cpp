#include "GameplayFixture.h"

#include "gameplay/joystick/JoyStick.h"

#include "framework/event/QKEventDispatcher.h"

namespace gameplay_test {

std::string gameplayConfig() {
    std::string cfg = progress_test::defaultConfig();
    auto put = [&cfg](const std::string& after, const std::string& text) {
        auto at = cfg.find(after);
        if (at != std::string::npos) cfg.insert(at + after.size(), text);
    };
    put(R"("item_db": {)", R"(
    "702": {"id": "702", "initCount": 1},)");
    // Camera offsets, gravity and light range of the first two scale levels.
    put(R"("0": {"id": "0", "scale": 1.0,)", R"( "cameraX": 0, "cameraY": 10, "cameraZ": -8, "physicsGravity": -50, "pointLightRange": 6,)");
    put(R"("1": {"id": "1", "scale": 1.5,)", R"( "cameraX": 1, "cameraY": 12, "cameraZ": -9, "physicsGravity": 0, "pointLightRange": 6.6,)");
    return cfg;
}

void GameplayFixture::SetUp() {
    ProgressFixture::SetUp();
    JoyStick::reset();
    progress_test::loadConfig(gameplayConfig());
    startBagAndTimers();
    startGame();
    mgrGame::setUsingModeId(0);
    // Its mode message goes out now, before a test builds a stage controller (which
    // would load a stage view on it).
    QKEventDispatcher::Update();
}

} // namespace gameplay_test
