// The developer panel: its action table (order, labels, the dated rows), what the
// actions do, opening as a singleton with one list item per action, the taps that
// close it, the frame-rate display and the build text.
#include "devtools/DebugMain.h"
#include "devtools/DeveloperTools.h"
#include "devtools/FpsGUI.h"

#include "ui/panels/PanelsReset.h"

#include "framework/event/QKEventDispatcher.h"
#include "framework/record/FileRecord.h"
#include "framework/view/Director.h"
#include "framework/view/ViewBase.h"
#include "platform/kestle/Application.h"
#include "platform/kestle/Engine.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Json.h"
#include "platform/wexa/Package.h"
#include "progress/ProgressPanels.h"
#include "progress/mgrGame.h"

#include "tests/devtools/DevtoolsFixture.h"
#include "tests/support/ScriptedChannel.h"

#include <algorithm>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using kestle::Json;

// Each test starts from a configuration with ten dated stage rows already open, a running bag,
// timers and game, and the developer tools installed. Tests that need other dates load the
// configuration again before they build the action table.
class DebugMainTest : public devtools_test::DevtoolsFixture {
protected:
    void SetUp() override {
        DevtoolsFixture::SetUp();
        // These ten rows hold back entries of the action table until their date. With past dates
        // for each of them the table has its full length, on which the count of 149 and the
        // positions checked below rest.
        useConfig({{"207", "2020-1-1"}, {"208", "2020-1-1"}, {"907", "2020-1-1"}, {"908", "2020-1-1"},
                   {"909", "2020-1-1"}, {"910", "2020-1-1"}, {"1003", "2020-1-1"}, {"1004", "2020-1-1"},
                   {"1005", "2020-1-1"}, {"1006", "2020-1-1"}});
        startBagAndTimers();
        startGame();
        ProgressPanels::registerPanel("PanelSetting", [this](std::any) { opened.push_back("PanelSetting"); });
        devtools::install();
    }

    // The test configuration plus stage rows opening on the given dates ("y-m-d").
    static void useConfig(const std::vector<std::pair<std::string, std::string>>& dated) {
        // Starts from the default document on each call, so rows dated by an earlier call are
        // gone. A test that passes only row 208 really runs without the other nine from SetUp.
        Json doc = Json::parse(progress_test::defaultConfig());
        for (const auto& [id, date] : dated) {
            int y = 0, m = 0, d = 0;
            // A fatal check in a helper leaves only the helper: on a malformed date the
            // configuration is not loaded, the failure is recorded and the calling test goes on.
            ASSERT_EQ(std::sscanf(date.c_str(), "%d-%d-%d", &y, &m, &d), 3);
            doc["stage_view_db"][id] = {{"id", id}, {"mode", 1}, {"currModeStageRealId", "7"},
                                        {"openYear", y}, {"openMonth", m}, {"openDay", d}};
        }
        progress_test::loadConfig(doc.dump());
    }
    // Opens the panel through the public entry and steps frames until its package has loaded, for
    // at most 60 frames. A panel that never loads is a recorded failure, not a stop, and the
    // result may then be null, so callers assert on it.
    std::shared_ptr<DebugMain> openPanel() {
        devtools::openDebugMain();
        auto p = Director::findPanel<DebugMain>();
        for (int i = 0; i < 60 && p && !p->isLoaded(); ++i) frame();
        EXPECT_TRUE(p && p->isLoaded());
        return p;
    }
    // The list item showing `label`.
    static wexa::Node* itemLabelled(DebugMain& p, const std::string& label) {
        // The list holds one item per key in the same order, so the position of the label is also
        // the child index. An unknown label, or a panel without its list, gives null.
        const auto it = std::find(p.keysNames.begin(), p.keysNames.end(), label);
        if (it == p.keysNames.end() || !p.btnList) return nullptr;
        return p.btnList->getChildAt(static_cast<int>(it - p.keysNames.begin()));
    }

    std::vector<std::string> opened;
};

// Zero-based position of the first match, or -1 when the string is absent, so a result of 0 or
// more means present.
int indexOf(const std::vector<std::string>& v, const std::string& s) {
    auto it = std::find(v.begin(), v.end(), s);
    return it == v.end() ? -1 : static_cast<int>(it - v.begin());
}

TEST_F(DebugMainTest, ActionTableListsEveryActionInOrder) {
    const std::vector<std::string> keys = DebugMain::makeActions().keys();
    EXPECT_EQ(keys.size(), 149u);
    const std::vector<std::string> first{"fps", "设置界面", "删除存档", "获得所有皮肤", "第1关"};
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 5), first);
    // Samples spread over the table. An entry added or dropped shifts what follows, so the first
    // failing row tells between which two samples the order changed.
    struct Row {
        int order; // 1-based, as listed
        const char* label;
    };
    const Row rows[] = {{27, "第23关"},      {30, "重围第3关"},   {31, "重围模式加钱"}, {55, "呱鸡第1关"},
                        {69, "呱鸡第15关"},  {81, "恐龙1关"},     {105, "海岛第7关"},   {106, "海岛第8关"},
                        {131, "旋风1关"},     {137, "旋风第7关"},  {140, "旋风第10关"},  {143, "吸吸3关"},
                        {149, "足球3关"}};
    // The rows count from 1 and indexOf from 0: the entry listed as 27 is expected at index 26,
    // and 149, the last one, at index 148.
    for (const Row& r : rows) EXPECT_EQ(indexOf(keys, r.label), r.order - 1) << r.label;
}

TEST_F(DebugMainTest, DatedEntriesNeedTheirRowAndItsDate) {
    struct Row {
        const char* what;
        std::vector<std::pair<std::string, std::string>> dated;
        size_t count;
        bool island7;
    };
    // The first two cases lack nine of the ten rows from SetUp, or have one of them in the future,
    // which counts the same: 149 - 9 = 140. An open row 207 brings one entry back, 141. The last
    // case covers the boundary, a row opening on the current day.
    const Row rows[] = {
        {"row 207 missing", {{"208", "2020-1-1"}}, 140, false},
        {"row 207 in the future", {{"207", "2099-1-1"}, {"208", "2020-1-1"}}, 140, false},
        {"row 207 open today", {{"207", "2026-3-10"}, {"208", "2020-1-1"}}, 141, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        useConfig(r.dated);
        // The table is built after the configuration is loaded, because the dates are judged while
        // it is being built.
        const std::vector<std::string> keys = DebugMain::makeActions().keys();
        EXPECT_EQ(keys.size(), r.count);
        EXPECT_EQ(indexOf(keys, "海岛第7关") >= 0, r.island7);
        // The entries after it move up by one.
        EXPECT_EQ(indexOf(keys, "海岛第8关"), r.island7 ? 105 : 104);
    }
}

TEST_F(DebugMainTest, StageJumpsStoreTheStageOfTheModeAndRefreshTheStage) {
    // Has to listen before the first action runs, as the counts below cover the whole test.
    hole::test::BusMessages refresh({"GAME_STAGE_REFRESH"});
    auto actions = DebugMain::makeActions();
    struct Row {
        const char* label;
        int mode;
        int stageId;
    };
    // The stage 5 jump stands here twice on purpose: jumping to the stage that is already current
    // must still post a refresh.
    const Row rows[] = {{"呱鸡第3关", 20, 105003}, {"第5关", 0, 5},     {"第5关", 0, 5},      {"换弹第2关", 21, 10002},
                        {"海岛第7关", 1, 5007},    {"星际第2关", 27, 2}, {"羊村第5关", 5, 25005}};
    // Running total over the rows, never reset. After an action the count must still equal it;
    // after the pump it must be exactly one higher.
    size_t posted = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        const DebugMain::Action* a = actions.find(r.label);
        ASSERT_TRUE(a);
        (*a)();
        EXPECT_EQ(mgrGame::usingModeId, r.mode);
        EXPECT_EQ(mgrGame::getCurrStageId(), r.stageId);
        // Posted for the next pump.
        EXPECT_EQ(refresh.count("GAME_STAGE_REFRESH"), posted);
        QKEventDispatcher::Update();
        EXPECT_EQ(refresh.count("GAME_STAGE_REFRESH"), ++posted);
    }
}

TEST_F(DebugMainTest, CheatActionsChangeTheProgress) {
    auto actions = DebugMain::makeActions();
    (*actions.find("获得所有皮肤"))();
    for (int id : {601, 602, 603}) EXPECT_TRUE(mgrGame::isUnlockedSkinId(id)) << id;

    (*actions.find("设置界面"))();
    // Comparing the whole list also shows that the action opened the panel once and not twice.
    EXPECT_EQ(opened, std::vector<std::string>{"PanelSetting"});
}

TEST_F(DebugMainTest, OpensAsASingletonWithOneItemPerAction) {
    auto p = openPanel();
    ASSERT_TRUE(p && p->btnList && p->textScroll && p->btnClose);
    EXPECT_EQ(p->panelLayer, PANEL_LAYER::TOP);
    EXPECT_EQ(p->btnList->numItems(), static_cast<int>(p->keysNames.size()));
    // Index 2 is the third key, so this ties the item's title to the order of the action table.
    auto* item = dynamic_cast<wexa::Button*>(p->btnList->getChildAt(2));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->title(), "删除存档");
    // A second opening brings the same panel up: nothing is rebuilt.
    devtools::openDebugMain();
    frame();
    // findPanel returns a single panel and would hide a duplicate, so the layer's stack is walked
    // and counted.
    int count = 0;
    for (const auto& panel : Director::stack(PANEL_LAYER::TOP))
        if (std::dynamic_pointer_cast<DebugMain>(panel)) ++count;
    EXPECT_EQ(count, 1);
    EXPECT_EQ(Director::findPanel<DebugMain>(), p);
    EXPECT_EQ(p->btnList->numItems(), static_cast<int>(p->keysNames.size()));
    // The close button closes it.
    p->btnClose->emit(wexa::EventType::Click);
    frame();
    EXPECT_FALSE(Director::findPanel<DebugMain>());
}

TEST_F(DebugMainTest, ATapClosesThePanelAndThenRunsItsAction) {
    hole::test::BusMessages tips({"UI_SHOW_TIP"});
    // Establishes that the record starts out valid; without this the inequality after the tap
    // would prove nothing.
    ASSERT_EQ(FileRecord::getData(FileRecord::RECORD_VERSION_KEY).value_or(""), FileRecord::RECORD_VERSION);
    auto p = openPanel();
    ASSERT_TRUE(p);
    wexa::Node* del = itemLabelled(*p, "删除存档");
    ASSERT_TRUE(del);
    del->emit(wexa::EventType::Click);
    // Checked straight after the tap, with no frame in between. Either state will do, since a
    // closed panel may already have been disposed.
    EXPECT_TRUE(p->isClosed() || p->isDisposed());
    // The toast is read before the next pump, so unlike the stage refresh it must be sent at once.
    EXPECT_EQ(tips.texts(), std::vector<std::string>{"删除成功"});
    // The record is marked with a version no start accepts, so the next start begins anew.
    EXPECT_NE(FileRecord::getData(FileRecord::RECORD_VERSION_KEY).value_or(""), FileRecord::RECORD_VERSION);
    frame();
    EXPECT_FALSE(Director::findPanel<DebugMain>());
}

TEST_F(DebugMainTest, FrameRateDisplayIsAddedOnce) {
    // The fps action puts its component on this object, so the object has to exist before the
    // first tap.
    kestle::GameObject* root = kestle::GameObject::create("Main");
    // A tap closes the panel, so each round opens it again.
    for (int tap = 0; tap < 2; ++tap) {
        auto p = openPanel();
        ASSERT_TRUE(p);
        wexa::Node* fps = itemLabelled(*p, "fps");
        ASSERT_TRUE(fps);
        fps->emit(wexa::EventType::Click);
        frame();
        // Switched off after the first tap, so that the second tap has to turn the existing
        // component on again. Otherwise the enabled check below would pass without it.
        if (tap == 0) root->getComponent<FpsGUI>()->setEnabled(false);
    }
    int count = 0;
    for (const auto& c : root->components())
        if (dynamic_cast<FpsGUI*>(c.get())) ++count;
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(root->getComponent<FpsGUI>()->enabled());
    // Measured over half-second windows at the test's 60 frames a second.
    for (int i = 0; i < 40; ++i) frame();
    // Forty frames last about 0.67 s, longer than one window, so at least one measurement has been
    // completed by now.
    EXPECT_NEAR(FpsGUI::value, 60, 2);
    EXPECT_EQ(FpsGUI::label(), "FPS:" + std::to_string(FpsGUI::value));
}

// Frames divided by seconds, then rounded. 58.5 is the telling case: rounding halves up would give
// 59, while halves to even give 58. 59.5 gives 60 either way.
TEST_F(DebugMainTest, FrameRateRoundsHalvesToEven) {
    EXPECT_EQ(FpsGUI::framesPerSecond(58.5f, 1.0f), 58);
    EXPECT_EQ(FpsGUI::framesPerSecond(59.5f, 1.0f), 60);
    EXPECT_EQ(FpsGUI::framesPerSecond(30.0f, 0.5f), 60);
    EXPECT_EQ(FpsGUI::framesPerSecond(31.0f, 0.5f), 62);
}

TEST_F(DebugMainTest, BuildTextFromTheBuildRecord) {
    namespace fs = std::filesystem;
    const std::string saved = kestle::Application::assetsPath();
    // The process id keeps test processes running side by side out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("debugmain-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Resources");
    kestle::Application::setAssetsPath(dir.string());
    struct Row {
        const char* what;
        const char* file; // null: no resource
        std::string text;
    };
    // An unreadable record still yields both lines, with the times left blank, and a field of the
    // wrong type blanks only itself. None of these records has a commit, and then the text has no
    // commit line.
    const Row rows[] = {
        {"record", R"({"buildProjectTime": "2026-12-01 10:00", "buildResTime": "2026-12-01 09:00"})",
         "资源编译时间:2026-12-01 09:00\n工程编译时间:2026-12-01 10:00\n"},
        {"missing", nullptr, "资源编译时间:\n工程编译时间:\n"},
        {"not an object", "[1, 2]", "资源编译时间:\n工程编译时间:\n"},
        {"not JSON", "{buildResTime", "资源编译时间:\n工程编译时间:\n"},
        {"a number for a text", R"({"buildProjectTime": 5, "buildResTime": "x"})", "资源编译时间:x\n工程编译时间:\n"},
    };
    // Not the record this build wrote.
    const std::string savedStreaming = kestle::Application::streamingAssetsPath();
    kestle::Application::setStreamingAssetsPath(dir.string());
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Clears the file of the previous case, which the case without a resource depends on.
        // Removing a file that is not there is no error.
        fs::remove(dir / "Resources" / "build_info.json");
        // The temporary stream is destroyed at the end of the statement, so the text is flushed
        // and closed before it is read back.
        if (r.file) std::ofstream(dir / "Resources" / "build_info.json") << r.file;
        EXPECT_EQ(DebugMain::buildText(DebugMain::readBuildInfo()), r.text);
    }
    // The paths are process-wide and later tests read them. The checks in the loop are not fatal,
    // so a mismatch does not skip this restoring.
    kestle::Application::setAssetsPath(saved);
    kestle::Application::setStreamingAssetsPath(savedStreaming);
    fs::remove_all(dir);
}

TEST_F(DebugMainTest, TheBuildWritesItsTimeAndCommitForThePanel) {
    // This build's own record, next to its bundles.
    const auto info = DebugMain::readBuildInfo();
    // Fatal, because the record is dereferenced from here on.
    ASSERT_TRUE(info) << "no build_info in " << kestle::Application::streamingAssetsPath();
    EXPECT_FALSE(info->buildProjectTime.empty());
    EXPECT_FALSE(info->buildResTime.empty());
    EXPECT_FALSE(info->buildCommit.empty());
    const std::string text = DebugMain::buildText(info);
    // The newline is part of the search, so the time must end its line and not merely begin it.
    EXPECT_NE(text.find("工程编译时间:" + info->buildProjectTime + "\n"), std::string::npos);
    EXPECT_NE(text.find("工程提交:" + info->buildCommit + "\n"), std::string::npos);

    // Without git, or outside a repository, the record is still written.
    namespace fs = std::filesystem;
    const fs::path dir = dataDir() / "nogit";
    fs::create_directories(dir);
    // The out directory is deliberately not created here; the script has to make it.
    const fs::path out = dir / "out" / "build_info.json";
    // Runs the build's own script in CMake's script mode. The definitions must come before -P to
    // be visible to it, and a path that does not exist plays the part of a missing git.
    const std::string cmd = std::string("\"") + HOLE_CMAKE_COMMAND + "\" -DOUT=\"" + out.string() + "\" -DSOURCE_DIR=\"" +
                            dir.string() + "\" -DGIT=/nonexistent/git -P \"" + HOLE_SOURCE_DIR +
                            "/cmake/BuildInfo.cmake\" > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(out);
    std::stringstream ss;
    ss << in.rdbuf();
    const Json doc = Json::parse(ss.str());
    // The empty default makes an absent key fail here just as a wrong value would.
    EXPECT_EQ(doc.value("buildCommit", ""), "unknown");
    EXPECT_FALSE(doc.value("buildProjectTime", "").empty());
}

} // namespace
