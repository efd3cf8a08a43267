// The common mode played through by the test player (CommonModePlayer): from a fresh
// save and the first scene, headless on the fixed clock, through the start page and all
// 23 common stages, with its touches going through Input as a finger's would. A stage it
// cannot finish within its frame budget fails the test with the stage's view and what
// was left. The touches it made are the input script assets/input/play_common_mode.json.
#include "tests/startup/CommonModePlayer.h"

#include "startup/StartupReset.h"

#include "platform/kestle/Random.h"
#include "platform/kestle/Scene.h"
#include "platform/kestle/net/HttpClient.h"
#include "platform/wexa/Component.h"
#include "platform/wexa/Root.h"
#include "progress/mgrGame.h"
#include "tests/support/EngineTest.h"
#include "tests/support/CommonModeRecord.h"
#include "tests/support/GameRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>

namespace {

constexpr int kLastStage = 23;
// Frames one stage may take (the start road counts towards the first): 4 minutes of play.
constexpr int kStageBudget = 60 * 240;

// The named nodes that take touches and show, indented by depth: what a failed run saw.
std::string dumpUi() {
    std::string out;
    std::function<void(wexa::Node&, int)> walk = [&](wexa::Node& n, int depth) {
        if (!n.visibleOnStage()) return;
        if (!n.name().empty() && n.touchable())
            out += std::string(depth, ' ') + n.name() + "\n";
        if (auto* c = dynamic_cast<wexa::Component*>(&n))
            for (const auto& ch : c->children())
                if (ch) walk(*ch, depth + 1);
    };
    walk(wexa::Root::inst(), 0);
    return out;
}

class PlayCommonMode : public hole::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        resetStartupState();
        // As the game runs on the fixed clock: answers in the frame after the request.
        kestle::HttpClient::settings().settleEachPoll = true;
        kestle::Random::seed(1);
    }
    void TearDown() override {
        EngineTest::TearDown();
        resetStartupState();
        kestle::HttpClient::settings().settleEachPoll = false;
    }
};

TEST_F(PlayCommonMode, ThePlayerFinishesAllCommonStagesFromAFreshSave) {
    kestle::InputScriptPlayer input{kestle::InputScript{}};
    input.attach(engine());
    play_test::ScriptFinger finger(input);
    play_test::CommonModePlayer bot(finger);
    ASSERT_TRUE(kestle::SceneManager::loadScene("Assets/Game/scenes/First.kestle"));

    const std::clock_t cpu0 = std::clock();
    int frames = 0;
    bool done = false;
    while (!done) {
        bot.think();
        step();
        ++frames;
        const auto& ended = bot.endedStages();
        done = !ended.empty() && ended.back().stageId >= kLastStage;
        if (bot.framesOnStage() > kStageBudget) {
            ADD_FAILURE() << "stage " << bot.currentStage() << " (" << bot.currentView() << ") not finished in "
                          << kStageBudget << " frames: " << bot.leftOnStage() << "\nlately:\n"
                          << bot.recentTrace() << "on screen:\n" << dumpUi();
            break;
        }
    }
    const double cpu = double(std::clock() - cpu0) / CLOCKS_PER_SEC;
    std::printf("common mode: %zu stages in %d frames (%.1f s of play), %.2f s of CPU, %zu touch events\n",
                bot.endedStages().size(), frames, frames / 60.0, cpu, finger.eventCount());
    for (const auto& s : bot.endedStages())
        std::printf("  stage %d on %s: %d frames, scale level %d, %d props refused\n", s.stageId, s.view.c_str(), s.frames,
                    s.scaleLevel, s.refused);

    ASSERT_EQ(bot.endedStages().size(), size_t(kLastStage));
    EXPECT_EQ(frames, hole::test::kCommonModeScriptFrames);

    // The script it played is the one the game replays; HOLE_WRITE_PLAY_SCRIPT=1 writes
    // it there after a change to the game or the player.
    const std::string path = std::string(HOLE_SOURCE_DIR) + "/assets/input/play_common_mode.json";
    const std::string script = finger.scriptJson();
    if (std::getenv("HOLE_WRITE_PLAY_SCRIPT")) std::ofstream(path, std::ios::binary) << script;
    EXPECT_TRUE(hole::test::readFile(path) == script)
        << path << " is not the script this run played; HOLE_WRITE_PLAY_SCRIPT=1 rewrites it";
    std::string error;
    auto parsed = kestle::InputScript::parse(script, path, &error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(parsed->events.size(), finger.eventCount());

    // The save the run leaves on disk (the engine's end writes it).
    restartEngine();
    EXPECT_EQ(hole::test::commonModeRecordDifferences(hole::test::savedGame(dataDir())), "");
}

} // namespace
