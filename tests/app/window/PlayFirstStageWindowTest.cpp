// The first common stage played in the desktop window: holegame --window with the input
// script assets/input/play_first_stage.json, on the fixed 1/60 s clock the headless run
// uses, so the script's touches land on the same frames and the stage ends as it does
// headless (tests/app/PlayFirstStageTest.cpp): the same log lines, the same save. A second
// run of the same script stops mid-stage and leaves its last frame as a screenshot: the
// stage drawn with the hole near the screen's centre, the playing HUD over it.
//
// The virtual display is small, so the window the app fits to it is too (243 x 432) and
// Mesa's software GL draws it quickly; the two runs go side by side.
#include "tests/app/window/AppWindow.h"
#include "tests/platform/desktop/VirtualDisplay.h"

#include "tests/support/EngineTest.h"
#include "tests/support/GameRun.h"

#include <future>

namespace {

using namespace hole::test;
using kestle::Json;

// The script's last touch is at 34.1 s; the next view's continue layer is up about 3 s
// later. The mid-stage frame is at 15 s: the finger has steered the hole since 7.05 s.
constexpr int kAllFrames = 2400;
constexpr int kMidFrames = 900;

class PlayFirstStageWindowTest : public EngineTest {
protected:
    VirtualDisplay display;

    void SetUp() override {
        EngineTest::SetUp();
        if (!display.start(480, 480)) GTEST_SKIP() << display.error();
    }
};

struct AppRun {
    int rc = -1;
    std::string log;
};

} // namespace

TEST_F(PlayFirstStageWindowTest, TheScriptPlaysTheStageInTheWindowAsItDoesHeadless) {
    const std::string script = hole::test::quoted(HOLE_SOURCE_DIR "/assets/input/play_first_stage.json");
    const std::string shot = (dataDir() / "mid.png").string();
    auto play = [&](const std::string& name, const std::string& args) {
        return std::async(std::launch::async, [this, name, args] {
            AppRun r;
            r.rc = runAppInWindow(dataDir(), name, args, r.log);
            return r;
        });
    };
    auto whole = play("play", "--seed 1 --frames " + std::to_string(kAllFrames) + " --input " + script);
    auto mid = play("mid", "--seed 1 --frames " + std::to_string(kMidFrames) + " --input " + script +
                               " --screenshot " + hole::test::quoted(shot));
    const AppRun all = whole.get(), part = mid.get();

    // The whole stage: the same ending as headless.
    ASSERT_EQ(all.rc, 0) << all.log;
    EXPECT_NE(all.log.find("holegame: window"), std::string::npos) << all.log;
    EXPECT_NE(all.log.find("holegame: playing input script"), std::string::npos);
    EXPECT_NE(all.log.find("stage: stage 1 of mode 0 ended, money 20"), std::string::npos) << all.log;
    EXPECT_NE(all.log.find("result: paid +250, money 270"), std::string::npos) << all.log;
    EXPECT_NE(all.log.find("stage: stage 2 on common_stage2, waiting for continue"), std::string::npos) << all.log;
    const Json save = savedGame(dataDir() / "play");
    ASSERT_TRUE(save.is_object()) << all.log;
    EXPECT_EQ(save["modeToStageIdDict"]["0"], "2");
    EXPECT_FLOAT_EQ(save["playerItemMoney"]["pirce"].get<float>(), 270.0f);

    // Mid-stage: the round is on, the stage not yet ended.
    ASSERT_EQ(part.rc, 0) << part.log;
    ASSERT_NE(part.log.find("screenshot:"), std::string::npos) << part.log;
    EXPECT_NE(part.log.find("---> on_click_buttonStartMode0_top"), std::string::npos) << part.log;
    EXPECT_EQ(part.log.find("stage: stage 1 of mode 0 ended"), std::string::npos) << part.log;
    const Shot s = readPng(shot);
    ASSERT_GT(s.w, 0) << "no screenshot at " << shot;
    EXPECT_NEAR(double(s.w) / s.h, kDesignW / kDesignH, 0.01);

    // The hole in its colours around the middle of the screen, where the camera keeps it
    // (a little below the centre, the camera looking down at it from behind); on the
    // start page the mode panel covers that part.
    const std::vector<Rgb> hole = holeColours();
    ASSERT_EQ(hole.size(), 2u);
    const int holePixels = countColours(s, hole, 8, 0.25f, 0.3f, 0.75f, 0.9f);
    EXPECT_GT(holePixels, s.w * s.h / 200);
    // Only there: the rest of the picture is the stage, not a dark screen.
    EXPECT_LT(countColours(s, hole, 8, 0, 0, 1, 1), holePixels * 3 / 2);

    // The playing HUD drawn over the stage: the eaten-progress bar's background at its
    // place and not beyond (its fill and label cover part of it), and the start page's
    // mode panel gone.
    const Json package = readJsonFile(HOLE_SOURCE_DIR "/assets/Game/wexa/pgame/pgame_wex.bytes");
    ASSERT_TRUE(package.is_object());
    const AuthoredNode bar = panelNode(package, "cc_progressBarEated");
    ASSERT_TRUE(bar.found);
    EXPECT_GT(share(s, bar.x, bar.y, bar.w, bar.h, bar.colour, 10), 0.2);
    EXPECT_LT(share(s, bar.x, bar.y - 12, bar.w, 10, bar.colour, 10), 0.2);
    EXPECT_LT(share(s, bar.x, bar.y + bar.h + 2, bar.w, 10, bar.colour, 10), 0.2);
    const AuthoredNode modes = panelNode(package, "cc_comModeBtns");
    ASSERT_TRUE(modes.found);
    EXPECT_LT(share(s, modes.x, modes.y, modes.w, modes.h, modes.colour, 10), 0.2);
}
