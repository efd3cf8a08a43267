// A new player on the demo channel reaches a mode other than the common one, as on a
// live channel: the start page shows the dinosaur mode's locked button, a tap asks for
// its unlock ad (assets/input/unlock_dinosaur_mode.json), the simulated ad succeeds,
// the lock item is taken and the mode's first view loads. Modes without views are not
// offered.
#include "tests/support/GameRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#ifdef HOLE_GAME_EXE

namespace {

namespace fs = std::filesystem;
using hole::test::quoted;

TEST(DemoChannelModes, ANewPlayerUnlocksTheDinosaurModeWithTheSimulatedAd) {
    const fs::path data = fs::temp_directory_path() / ("hole_demo_modes_" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    const std::string script = std::string(HOLE_SOURCE_DIR) + "/assets/input/unlock_dinosaur_mode.json";
    std::string log;
    const int rc = hole::test::runCommand(quoted(HOLE_GAME_EXE) + " --headless --seed 1 --frames 700 --data " +
                                              quoted(data) + " --input '" + script + "'",
                                          data.parent_path() / (data.filename().string() + ".log"), log);
    ASSERT_EQ(rc, 0) << log;
    EXPECT_NE(log.find("simulated remote configuration"), std::string::npos) << log;
    const auto asked = log.find("调用广告unlock_game_mode15");
    const auto shown = log.find("广告弹出成功:unlock_game_mode15");
    const auto loaded = log.find("Loading KongLong_stage1");
    ASSERT_NE(asked, std::string::npos) << log;
    ASSERT_NE(shown, std::string::npos) << log;
    ASSERT_NE(loaded, std::string::npos) << log;
    EXPECT_LT(asked, shown);
    // A mode without views is never offered, so none of theirs is asked for or loaded.
    EXPECT_EQ(log.find("Summer_stage1"), std::string::npos);
    EXPECT_EQ(log.find("MainGame_stage1"), std::string::npos);

    // The save's bag: the dinosaur mode's lock item is taken, another mode's stays.
    const auto parse = [](const std::string& t) { return kestle::Json::parse(t, nullptr, false); };
    const auto prefs = parse(hole::test::readFile(data / "prefs" / "playerprefs.json"));
    const std::string key = std::string("/game/") + FileRecord::RECORD_FILE_NAME;
    ASSERT_TRUE(prefs.is_object() && prefs.contains(key)) << log;
    const auto bag = parse(parse(prefs[key].get<std::string>())["items_data"].get<std::string>());
    EXPECT_EQ(bag["515"]["amount"], 0);
    EXPECT_EQ(bag["501"]["amount"], 1);
    fs::remove_all(data);
}

} // namespace

#endif
