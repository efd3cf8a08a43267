/*
 * Follows --input from the command line to the joystick: parseOptions stores the file name,
 * startInputScript turns it into a player, and stepping the engine lets that player move the
 * stick. The result's ok and player are separate answers: a malformed script gives false and no
 * player, while no script at all gives true and no player.
 */
#include "app/AppInput.h"
#include "app/AppOptions.h"

#include "tests/ui/widgets/JoyStickFixture.h"

#include <algorithm>
#include <fstream>

using joystick_test::JoyStickTest;

TEST(AppOptionsTest, InputTakesAScriptFile) {
    app::AppOptions o;
    std::string error;
    ASSERT_TRUE(app::parseOptions({"--input", "assets/input/joystick_demo.json", "--frames", "10"}, o, error)) << error;
    EXPECT_EQ(o.inputScript, "assets/input/joystick_demo.json");
    const std::pair<std::vector<std::string>, const char*> bad[] = {
        {{"--input"}, "--input needs a value"},
        {{"--input", ""}, "--input needs a file name"},
    };
    for (const auto& [args, want] : bad) {
        // Fresh options for each case, so nothing parsed earlier can affect the refusal.
        app::AppOptions b;
        EXPECT_FALSE(app::parseOptions(args, b, error));
        EXPECT_EQ(error, want);
    }
}

// The app's --input with the sample script: a finger on the joystick, a circle, a release.
TEST_F(JoyStickTest, TheAppPlaysTheSampleScriptOnTheJoystick) {
    makeStick();
    app::AppOptions o;
    std::string error;
    const std::string file = (assetsDir() / "input" / "joystick_demo.json").string();
    ASSERT_TRUE(app::parseOptions({"--input", file}, o, error)) << error;
    auto started = app::startInputScript(o, engine());
    ASSERT_TRUE(started.ok);
    ASSERT_NE(started.player, nullptr);
    EXPECT_TRUE(log().contains("holegame: playing input script " + file));

    float minAngle = 0, maxAngle = 0, maxOffset = 0;
    // Ends when the script has finished and both messages have arrived; the cap of 600 steps turns
    // a stuck script into failed checks below instead of a hang.
    for (int i = 0; i < 600 && !(started.player->finished() && messages->seen.size() >= 2); ++i) {
        step();
        // Angles and offsets are sampled only during a drag, so values from before the touch or
        // after the release do not enter the extremes.
        if (!JoyStick::activeDir) continue;
        minAngle = std::min(minAngle, JoyStick::angle);
        maxAngle = std::max(maxAngle, JoyStick::angle);
        maxOffset = std::max(maxOffset, JoyStick::offset);
        const glm::vec2 knob(stick->spriteCenter->x(), stick->spriteCenter->y());
        // The small margin allows for float rounding when the knob sits exactly on the limit.
        EXPECT_LE(glm::length(knob - stick->touchStart), JoyStick::maxOffset + 1e-3f);
    }
    // Extra frames give a stray third message time to show up before the list is compared.
    runFrames(5);
    EXPECT_TRUE(started.player->finished());
    EXPECT_EQ(messages->seen, (std::vector<std::string>{"begin", "end"}));
    // All the way round: both sides and the clamp.
    EXPECT_LT(minAngle, -150);
    EXPECT_GT(maxAngle, 150);
    EXPECT_FLOAT_EQ(maxOffset, 55);
    EXPECT_FALSE(JoyStick::activeDir);
}

TEST_F(JoyStickTest, TheAppRefusesAMalformedScriptNamingThePlace) {
    const auto file = dataDir() / "bad.json";
    // The position holds one number where two are needed, and the error must name that event and
    // field.
    std::ofstream(file) << R"({"events": [{"t": 0, "touch": "begin", "pos": [1]}]})";
    app::AppOptions o;
    o.inputScript = file.string();
    auto started = app::startInputScript(o, engine());
    EXPECT_FALSE(started.ok);
    EXPECT_EQ(started.player, nullptr);
    EXPECT_TRUE(log().contains("holegame: input script refused: " + file.string() + ": events[0].pos: needs [x, y]",
                               kestle::LogLevel::Error));

    app::AppOptions none;
    auto nothing = app::startInputScript(none, engine());
    EXPECT_TRUE(nothing.ok);
    EXPECT_EQ(nothing.player, nullptr);
}
