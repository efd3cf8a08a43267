// The whole start road on the fixed clock, as the app runs it: the first scene's Main,
// the manifest, the orientation wait, the splash list behind the loading panel, the
// consent step, the wait panel and the main scene.
#include "tests/startup/BootFixture.h"

#include "ui/hud/PanelGame.h"
#include "ui/panels/PanelLoading.h"
#include "ui/panels/PanelPrivacyTip.h"

#include "platform/kestle/Application.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/TextMesh.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace boot_test {
namespace {

// Only neighbouring repeats are dropped, so the order and a later return of a name survive: START,
// PROGRESS, PROGRESS, END, START becomes START, PROGRESS, END, START.
std::vector<std::string> collapsed(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const auto& n : names)
        if (out.empty() || out.back() != n) out.push_back(n);
    return out;
}

// Parsing runs with exceptions off: a missing, empty or broken file gives a discarded value, which
// is not an object, so the caller's is_object() check fails instead of the test throwing.
Json savedRecord(const std::filesystem::path& data) {
    std::ifstream in(data / "game" / FileRecord::RECORD_FILE_NAME, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return Json::parse(s.str(), nullptr, false);
}

TEST_F(BootTest, BootReachesTheMainSceneOnAFreshAndThenOnTheSavedDataFolder) {
    // Both passes share one data folder and the same checks; the second must reach the same state
    // from what the first one saved.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "fresh data folder" : "saved data folder");
        if (run == 1) restartProcess();
        // Made anew in each pass, so the lists start empty, and before boot(), so that the first
        // RES_LOAD_START is caught.
        Messages msgs({"RES_LOAD_START", "RES_LOAD_PROGRESS", "RES_LOAD_END"});
        ASSERT_TRUE(boot());

        // Two loads, each start, progress, end. The comparison uses the collapsed names because
        // the number of progress messages does not matter here.
        const std::vector<std::string> order = {"RES_LOAD_START", "RES_LOAD_PROGRESS", "RES_LOAD_END",
                                                "RES_LOAD_START", "RES_LOAD_PROGRESS", "RES_LOAD_END"};
        EXPECT_EQ(collapsed(msgs.names), order);
        std::vector<int> ends;
        // Starting last at -1 lets a first progress of 0 count as rising.
        float splashMax = 0, last = -1;
        bool rising = true;
        // names and payloads run in parallel, one entry per message. any_cast throws on another
        // type, so an end message must carry an int and a progress message a float.
        for (size_t i = 0; i < msgs.names.size(); ++i) {
            if (msgs.names[i] == "RES_LOAD_END") ends.push_back(std::any_cast<int>(msgs.payloads[i]));
            // Once the first end is stored, later progress is skipped, so only the first load is
            // measured. With 0.4, 1.0, END, 0.2 the maximum stays 1.0 and the 0.2 does not break
            // rising.
            if (msgs.names[i] != "RES_LOAD_PROGRESS" || !ends.empty()) continue;
            const float p = std::any_cast<float>(msgs.payloads[i]);
            rising = rising && p >= last;
            last = p;
            splashMax = std::max(splashMax, p);
        }
        EXPECT_TRUE(rising);
        EXPECT_FLOAT_EQ(splashMax, 1.0f);
        EXPECT_EQ(ends, (std::vector<int>{1, 2}));

        EXPECT_TRUE(kestle::SceneManager::getSceneByName("SceneMain"));
        EXPECT_FALSE(kestle::SceneManager::getSceneByName("First")); // replaced
        ASSERT_TRUE(Main::Inst);                                     // kept across the load
        // The start-up managers sit on Main's object in the start-up list's order.
        const std::vector<std::string> listed = {"mgrSound", "mgrDebug", "mgrVideoRecorder", "mgrGuide",
                                                 "mgrGame",  "mgrDownload", "mgrSign", "mgrInviteReward"};
        std::vector<std::string> managers;
        // Components outside the list are ignored, while a listed manager that is missing, doubled
        // or out of order makes the comparison fail.
        for (const auto& c : Main::Inst->gameObject().components())
            if (std::find(listed.begin(), listed.end(), c->className()) != listed.end()) managers.push_back(c->className());
        EXPECT_EQ(managers, listed);
        EXPECT_EQ(mgrDownload::Inst.get(), Main::Inst->gameObject().getComponent<mgrDownload>());
        EXPECT_TRUE(mgrSdk::isChnResult);
        EXPECT_FALSE(Director::findPanel<PanelLoading>());
        // The start road ends at the open main game panel with its base stage.
        auto game = Director::findPanel<PanelGame>();
        // The panel can be found before its stage exists, so up to 300 steps are given for both. A
        // null panel ends the loop at once and fails the assert below.
        for (int i = 0; i < 300 && game && !(game->isLoaded() && game->stageObject); ++i) step();
        ASSERT_TRUE(game);
        EXPECT_TRUE(game->isLoaded());
        EXPECT_TRUE(game->isBound());
        EXPECT_TRUE(game->stageObject);
        EXPECT_TRUE(game->comModeBtns->visible());
        EXPECT_FALSE(log().contains("mgrSceen.onResComplete error."));
    }
    EXPECT_TRUE(log().contains("FileRecord._readRecord 存档未找到"));
    EXPECT_TRUE(log().contains("读取存档"));

    // What the managers keep is on disk after the first run and read by the second.
    const Json rec = savedRecord(dataDir());
    ASSERT_TRUE(rec.is_object());
    for (const char* key : {"__version__", "mgrGame"}) EXPECT_TRUE(rec.contains(key)) << key;
}

TEST_F(BootTest, ConsentHoldsStatisticsAndAdsUntilAgreedAndIsRememberedNextStart) {
    // Set before boot() because the popup depends on it: the built-in value is 0, and with that
    // consent is not asked.
    channel->cop = {{"b_auto_alert_advanced_setting", "1"}};
    ASSERT_TRUE(boot());
    auto tip = Director::findPanel<PanelPrivacyTip>();
    ASSERT_TRUE(tip); // opened on the top layer; start-up went on behind it
    EXPECT_EQ(tip->panelLayer, PANEL_LAYER::TOP);
    EXPECT_TRUE(SceneMain::entered);
    ASSERT_TRUE(tip->buttonNo);
    EXPECT_TRUE(tip->buttonNo->visible());

    EXPECT_FALSE(PrivacyConsent::mayCollect());
    // Start-up may already have posted something, so the later checks compare with this count and
    // not with zero.
    const size_t posted = channel->count("/c/postTallisor");
    GameStatistics::statisCommonEvent("90000", "1", "0");
    EXPECT_EQ(channel->count("/c/postTallisor"), posted);
    EXPECT_GT(GameStatistics::heldCount(), 0u);
    EXPECT_FALSE(mgrAdv::dispatchAdv("add_capacity", std::nullopt, true));
    EXPECT_EQ(channel->count("/c/openAdv"), 0u);

    tip->on_click_buttonYes();
    EXPECT_EQ(FileRecord::getData("bAgree").value_or(""), "1");
    EXPECT_TRUE(PrivacyConsent::mayCollect());
    EXPECT_EQ(GameStatistics::heldCount(), 0u);
    EXPECT_GT(channel->count("/c/postTallisor"), posted); // the held events went out
    EXPECT_TRUE(mgrAdv::dispatchAdv("add_capacity", std::nullopt, true));
    EXPECT_EQ(channel->count("/c/openAdv"), 1u);
    runFrames(60); // closed, and the record written

    // After the restart the answer has to come from the saved record, so the popup must stay away.
    restartProcess();
    ASSERT_TRUE(boot());
    EXPECT_FALSE(Director::findPanel<PanelPrivacyTip>());
    EXPECT_TRUE(PrivacyConsent::mayCollect());
}

TEST_F(BootTest, RefusingConsentAsksTheChannelToEndTheGameAndKeepsThePopup) {
    channel->cop = {{"b_auto_alert_advanced_setting", "1"}};
    ASSERT_TRUE(boot());
    auto tip = Director::findPanel<PanelPrivacyTip>();
    ASSERT_TRUE(tip);
    tip->on_click_buttonNo();
    runFrames(30);
    EXPECT_EQ(channel->count("/c/exitGame"), 1u);
    EXPECT_TRUE(Director::findPanel<PanelPrivacyTip>());
    // A refusal stores no value at all, which differs from a stored "0".
    EXPECT_FALSE(FileRecord::getData("bAgree").has_value());
    EXPECT_FALSE(PrivacyConsent::mayCollect());
}

TEST_F(BootTest, SilentChannelStillReachesTheMainSceneWithTheBuiltInSettings) {
    channel->answering = false;
    ASSERT_TRUE(boot());
    EXPECT_TRUE(SceneMain::entered);
    EXPECT_FALSE(mgrSdk::isChnResult);
    EXPECT_FALSE(mgrSdk::baseChannelInfo);
    EXPECT_EQ(db::cop_db::b_auto_alert_advanced_setting, 0);
    EXPECT_EQ(db::cop_db::b_show_result_ui, 1);
    EXPECT_TRUE(log().contains("no channel information within", kestle::LogLevel::Warning));
    EXPECT_TRUE(PrivacyConsent::mayCollect()); // consent is not asked by the built-in settings
}

TEST_F(BootTest, LandscapeKeepsTheSplashUntilPortraitThenStartsHalfASecondLater) {
    kestle::Screen::setSize(1920, 1080);
    ASSERT_TRUE(kestle::SceneManager::loadScene("Assets/Game/scenes/First.kestle"));
    // 120 frames are two seconds at 60 a second, well over the half-second delay, so a missing
    // startGame here is due to the orientation and not to the delay.
    runFrames(120);
    EXPECT_FALSE(log().contains("startGame"));
    kestle::Screen::setSize(1080, 1920);
    runFrames(6); // the next 0.1 s check sees portrait
    EXPECT_TRUE(log().contains("--------------startLater"));
    EXPECT_FALSE(log().contains("startGame"));
    // 31 frames are about 0.517 s, just past the half second counted from the portrait check.
    runFrames(31);
    EXPECT_TRUE(log().contains("------------------ startGame ------------------"));
}

TEST_F(BootTest, TheSplashPictureIsReducedToItsFirstChildAndASecondMainDoesNothing) {
    ASSERT_TRUE(kestle::SceneManager::loadScene("Assets/Game/scenes/First.kestle"));
    for (int i = 0; i < 240 && !Director::isSceneOpening(); ++i) step();
    ASSERT_TRUE(Director::isSceneOpening()); // the "load" package answered: the splash scene runs
    auto* first = Main::Inst.get();
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->currFontFakeTimer.isRunning());
    EXPECT_GE(first->fakePercent(), 1);
    EXPECT_LE(first->fakePercent(), 99);
    auto* ready = kestle::GameObject::find("Ready");
    ASSERT_TRUE(ready);
    // Asserted first because the lines below index children 0 to 2.
    ASSERT_EQ(ready->children().size(), 3u);
    EXPECT_TRUE(ready->children()[0]->activeSelf());
    EXPECT_FALSE(ready->children()[1]->activeSelf());
    EXPECT_FALSE(ready->children()[2]->activeSelf());

    auto* again = kestle::GameObject::create("Main2");
    again->addComponent<Main>();
    // Gives the second Main frames in which it could start the game or replace Inst, before both
    // are checked.
    runFrames(2);
    EXPECT_EQ(Main::Inst.get(), first);
    size_t starts = 0;
    // Whole lines are compared and counted, since contains() could not tell one start from two.
    for (const auto& l : log().lines()) starts += l.text == "------------------ startGame ------------------";
    EXPECT_EQ(starts, 1u);
}

TEST_F(BootTest, OnlyTheFirstSplashListOfAProcessHoldsThePreloadSteps) {
    // The order matters: first is both built and asked before second. The weights differ by 63 -
    // 10 = 53, the share of the preload steps.
    SceneSplash first, second;
    EXPECT_EQ(first.getTaskManager()->totalCallWeight(), 63);
    EXPECT_EQ(second.getTaskManager()->totalCallWeight(), 10);
}

} // namespace
} // namespace boot_test
