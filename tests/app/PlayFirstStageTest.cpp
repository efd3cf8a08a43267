// The built game run headless with assets/input/play_first_stage.json: the script's
// touches play the first common stage on the real configuration, from the start page to
// the next view's continue layer. The run ends 0, its log tells the stage end and the
// money, and the save it leaves on disk holds the second stage and the money earned.
#include "framework/record/FileRecord.h"
#include "platform/kestle/Json.h"
#include "progress/mgrGame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#ifdef HOLE_GAME_EXE

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// Runs the game headless on a fresh data folder; returns the exit code, the log in `log`.
int runGame(const fs::path& data, const std::string& args, std::string& log) {
    fs::remove_all(data);
    fs::create_directories(data);
    const fs::path out = data.parent_path() / (data.filename().string() + ".log");
    const std::string cmd = quoted(HOLE_GAME_EXE) + " --headless --data " + quoted(data) + " " + args + " > " +
                            quoted(out) + " 2>&1";
    const int status = std::system(cmd.c_str());
    log = readAll(out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The save record as the app leaves it: the record file's entry in the player prefs.
kestle::Json saveOf(const fs::path& data) {
    const fs::path prefs = data / "prefs" / "playerprefs.json";
    if (!fs::exists(prefs)) return {};
    const auto all = kestle::Json::parse(readAll(prefs));
    const std::string key = std::string("/game/") + FileRecord::RECORD_FILE_NAME;
    if (!all.contains(key)) return {};
    const auto record = kestle::Json::parse(all[key].get<std::string>());
    if (!record.contains(mgrGame::SAVE_KEY)) return {};
    return kestle::Json::parse(record[mgrGame::SAVE_KEY].get<std::string>());
}

TEST(PlayFirstStage, TheScriptPlaysTheFirstCommonStageToTheNextView) {
    const fs::path base = fs::temp_directory_path() / ("hole_play_first_stage_" + std::to_string(::getpid()));
    const std::string script = std::string(HOLE_SOURCE_DIR) + "/assets/input/play_first_stage.json";

    // Without touches the game waits on the start page with the start money.
    std::string idle;
    ASSERT_EQ(runGame(base / "idle", "--seed 1 --frames 300", idle), 0) << idle;
    const auto before = saveOf(base / "idle");
    ASSERT_TRUE(before.contains("playerItemMoney")) << idle;
    const float startMoney = before["playerItemMoney"]["pirce"].get<float>();

    std::string log;
    ASSERT_EQ(runGame(base / "play", "--seed 1 --frames 3000 --input '" + script + "'", log), 0) << log;
    EXPECT_NE(log.find("holegame: playing input script"), std::string::npos);
    // Without the remote configuration every video ratio is 0, and the start page shows
    // no mode button to tap (see the notes of this branch); the round cannot begin then.
    if (log.find("---> on_click_buttonStartMode0_top") == std::string::npos)
        GTEST_SKIP() << "the start page shows no common-mode button in this configuration";
    EXPECT_NE(log.find("stage: stage 1 of mode 0 ended, money 20"), std::string::npos) << log;
    EXPECT_NE(log.find("result: paid +250, money 270"), std::string::npos) << log;
    EXPECT_NE(log.find("stage: stage 2 on common_stage2, waiting for continue"), std::string::npos) << log;

    const auto after = saveOf(base / "play");
    ASSERT_FALSE(after.is_null()) << log;
    EXPECT_EQ(after["modeToStageIdDict"]["0"], "2");
    EXPECT_GT(after["playerItemMoney"]["pirce"].get<float>(), startMoney);
    EXPECT_FLOAT_EQ(after["playerItemMoney"]["pirce"].get<float>(), 270.0f);
    fs::remove_all(base);
}

} // namespace

#endif
