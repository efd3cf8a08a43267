// The built game run headless with assets/input/play_common_mode.json, the touches the
// test player made playing the common mode through: the replay ends all 23 stages and
// leaves the save record the player's own run left.
#include "tests/support/CommonModeRecord.h"
#include "tests/support/GameRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#ifdef HOLE_GAME_EXE

namespace {

namespace fs = std::filesystem;
using hole::test::quoted;

TEST(PlayCommonModeScript, TheReplayEndsAllCommonStagesWithThePlayersSaveRecord) {
    const fs::path data = fs::temp_directory_path() / ("hole_play_common_mode_" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    const std::string script = std::string(HOLE_SOURCE_DIR) + "/assets/input/play_common_mode.json";
    const std::string frames = std::to_string(hole::test::kCommonModeScriptFrames + 300);
    std::string log;
    const int rc = hole::test::runCommand(quoted(HOLE_GAME_EXE) + " --headless --seed 1 --frames " + frames + " --data " +
                                              quoted(data) + " --input '" + script + "'",
                                          data.parent_path() / (data.filename().string() + ".log"), log);
    ASSERT_EQ(rc, 0) << log.substr(log.size() > 4000 ? log.size() - 4000 : 0);
    for (int stage = 1; stage <= 23; ++stage)
        EXPECT_NE(log.find("stage: stage " + std::to_string(stage) + " of mode 0 ended"), std::string::npos) << stage;
    EXPECT_EQ(hole::test::commonModeRecordDifferences(hole::test::savedGame(data)), "");
    fs::remove_all(data);
    fs::remove(data.parent_path() / (data.filename().string() + ".log"));
}

} // namespace

#endif
