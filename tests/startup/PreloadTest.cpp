// The preload steps of the splash list, the resource recorder and its shortcuts, and the
// slice downloader against a local server.
#include "tests/startup/BootFixture.h"

#include "startup/LimitCountDownloader.h"

#include "platform/kestle/Input.h"
#include "tests/platform/kestle/net/LocalHttpServer.h"

#include <fstream>
#include <sstream>

namespace boot_test {
namespace {

class PreloadTest : public BootTest {};

TEST_F(PreloadTest, PreloadRunsOnlyWhenTheRemoteSwitchReadsTrue) {
    struct Case {
        Json cop;
        bool on;
    };
    // A missing key or a null record reads as off, and so do 0, "0" and "false" in either case;
    // other text such as "yes" counts as on.
    const std::vector<Case> cases = {
        {Json(), false},
        {Json::object(), false},
        {{{"i_preload_res", ""}}, false},
        {{{"i_preload_res", "0"}}, false},
        {{{"i_preload_res", "false"}}, false},
        {{{"i_preload_res", "FALSE"}}, false},
        {{{"i_preload_res", "1"}}, true},
        {{{"i_preload_res", "yes"}}, true},
        {{{"i_preload_res", 1}}, true},
        {{{"i_preload_res", 0}}, false},
    };
    for (const auto& c : cases) {
        mgrSdk::COP_INFO = c.cop;
        EXPECT_EQ(PreloadAllResource::isPreloadCopEnable(), c.on) << c.cop.dump();
    }

    // Switched off: the 53 steps all pass and the first logs the skip.
    mgrSdk::COP_INFO = {{"i_preload_res", "0"}};
    // Even with preloading off the steps are still added and must finish, so the total weight
    // equals STEP_COUNT although nothing is loaded.
    auto task = std::make_shared<TaskManager>("", false);
    PreloadAllResource::preLoadRes(*task);
    EXPECT_EQ(task->totalCallWeight(), PreloadAllResource::STEP_COUNT);
    bool done = false, ok = false;
    task->setLoadingCallback([&](bool r) { done = true, ok = r; });
    task->loadAll();
    runFrames(120);
    EXPECT_TRUE(done && ok);
    EXPECT_TRUE(log().contains("---> 跳过资源预加载."));
}

TEST_F(PreloadTest, SlicesSplitTheListIntoFiftyCeilSizedParts) {
    struct Case {
        int n, slice, start, count;
    };
    // The slice size is n / 50 rounded up, and a slice starts at its index times that size. For
    // 120 entries the size is 3: slice 39 starts at 117 and takes the last 3, slice 40 would start
    // at 120 and is empty. For 51 the size is 2, and slice 25 starts at 50 with just 1 left.
    const std::vector<Case> cases = {
        {0, 0, 0, 0},    {49, 0, 0, 1},    {49, 48, 48, 1}, {49, 49, 0, 0},  {51, 0, 0, 2},
        {51, 25, 50, 1}, {51, 26, 0, 0},   {120, 0, 0, 3},  {120, 39, 117, 3}, {120, 40, 0, 0},
        {50, 49, 49, 1}, {1000, 49, 980, 20},
    };
    for (const auto& c : cases) {
        int start = -1, count = -1;
        PreloadAllResource::sliceOf(c.slice, c.n, start, count);
        EXPECT_EQ(count, c.count) << c.n << " entries, slice " << c.slice;
        // The start of an empty slice is left open; callers can rely on the count alone.
        if (c.count) {
            EXPECT_EQ(start, c.start) << c.n << " entries, slice " << c.slice;
        }
    }
}

TEST_F(PreloadTest, RecorderKeepsNewAddressesOfKnownKindsAndExportsTheListFormat) {
    KESTLE2019ResRecorder r;
    r.recordRes(ResKind::TextAsset, "Assets/Game/a.json"); // not recording yet
    r.start();
    r.recordRes(ResKind::TextAsset, "Assets/Game/a.json");
    r.recordRes(ResKind::TextAsset, "Assets/Game/a.json");
    r.recordRes(ResKind::Prefab, "Assets/Game/res/p.prefab");
    r.recordRes(ResKind::AudioClip, "Assets/Game/s.mp3");
    r.recordRes(ResKind::Unknown, "Assets/Game/u.bin");
    r.recordBundleRes("assets_game_sound_bgm_mp3");
    r.recordBundleRes("assets_game_res_p_prefab");
    // Seven calls since start() leave three entries: the second a.json is a duplicate, AudioClip
    // and Unknown are refused with a log line, and the mp3 bundle name is dropped. The prefab's
    // bundle name counts as an address of its own beside the prefab's path.
    ASSERT_EQ(r.resList.size(), 3u);
    EXPECT_EQ(r.resList[0].type, 1);
    EXPECT_EQ(r.resList[1].type, 3);
    EXPECT_EQ(r.resList[2].url, "assets_game_res_p_prefab");
    EXPECT_EQ(r.getResType(42), ResKind::AudioClip);
    EXPECT_TRUE(log().contains("未知资源类型:AudioClip"));
    EXPECT_TRUE(log().contains("未知资源类型:Unknown"));

    ResLog out{r.resList, "2026/03/02 18:00:00"};
    const Json j = KESTLE2019ResRecorder::toJson(out);
    EXPECT_EQ(j.dump(), R"({"res_log":[{"url":"Assets/Game/a.json","type":1},{"url":"Assets/Game/res/p.prefab","type":3},)"
                        R"({"url":"assets_game_res_p_prefab","type":1}],"export_date":"2026/03/02 18:00:00"})");
    // The exported text must read back whole, while a wrong shape, an entry without url or text
    // that is not JSON gives an empty list, not an exception.
    EXPECT_EQ(KESTLE2019ResRecorder::parseList(j.dump()).size(), 3u);
    for (const char* bad : {"", "[]", R"({"res_log":{}})", R"({"res_log":[{"type":1}]})", "not json"})
        EXPECT_TRUE(KESTLE2019ResRecorder::parseList(bad).empty()) << bad;
}

TEST_F(PreloadTest, CtrlThenWArmsTheRecorderOnlyInBuildsWithDeveloperTools) {
    FileRecord::setData("mgrGame", "{}");
    PreloadAllResource::init();
    // Control is released before W goes down, so this is a sequence and not a chord; each change
    // gets its own step so that a frame sees it.
    kestle::Input::pressKey(kestle::Key::LeftControl);
    step();
    kestle::Input::releaseKey(kestle::Key::LeftControl);
    step();
    kestle::Input::pressKey(kestle::Key::W);
    step();
    kestle::Input::releaseKey(kestle::Key::W);
    step();
    // If the marker file does not exist, nothing is read and the text stays empty, as the build
    // without tools expects.
    std::ifstream in(KESTLE2019ResRecorder::RECORD_DATA_KEY());
    std::ostringstream marker;
    marker << in.rdbuf();
#if HOLE_DEBUG_TOOLS
    EXPECT_EQ(marker.str(), "1");
    EXPECT_FALSE(FileRecord::getData("mgrGame").has_value()); // the save record was erased
    EXPECT_TRUE(log().contains("刷新浏览器后开始记录资源!"));
    // The next start records.
    PreloadAllResource::reset();
    PreloadAllResource::init();
    EXPECT_TRUE(PreloadAllResource::recorder->isRecording);
    EXPECT_TRUE(log().contains("已启动资源记录!"));
#else
    EXPECT_TRUE(marker.str().empty());
    EXPECT_TRUE(FileRecord::getData("mgrGame").has_value());
    EXPECT_FALSE(PreloadAllResource::bOpenInput);
#endif
}

class PreloadDownloadThreaded : public BootTest {
protected:
    testnet::LocalHttpServer srv;
    // Raised on the server's threads and read on the test's, hence atomic. It is declared after
    // srv and so destroyed first, which is why TearDown must stop the server before the members
    // go.
    std::atomic<int> hits{0};
    void SetUp() override {
        BootTest::SetUp();
        srv.server.Get(R"(/b/(ok\d+))", [this](const httplib::Request& q, httplib::Response& r) {
            ++hits;
            r.set_content("bundle " + q.matches[1].str(), "application/octet-stream");
        });
        srv.server.Get("/b/missing", [this](const httplib::Request&, httplib::Response& r) {
            ++hits;
            r.status = 404;
            r.set_content("<html>not found</html>", "text/html");
        });
        // One answer per connection, so no idle keep-alive connection occupies a server worker.
        srv.server.set_keep_alive_max_count(1);
        srv.start();
        AssetBundleManager::m_BaseDownloadingURLResPath = srv.base() + "/b/";
    }
    void TearDown() override {
        srv.stop();
        AssetBundleManager::m_BaseDownloadingURLResPath.clear();
        BootTest::TearDown();
    }
    // Gives an empty text both for a file that is absent and for one without content.
    std::string stored(const std::string& name) {
        auto b = QKSDK::Reflecter::QKSdkMiddleware::readFileByteSync(name);
        return b ? std::string(b->begin(), b->end()) : std::string();
    }
};

TEST_F(PreloadDownloadThreaded, AtMostTenAtOnceAndOnlySuccessfulAnswersAreStored) {
    auto* holder = kestle::GameObject::create("PreloadAllResource");
    auto* d = holder->addComponent<LimitCountDownloader>();
    std::vector<std::string> names;
    for (int i = 0; i < 11; ++i) names.push_back("ok" + std::to_string(i));
    names.push_back("missing");
    names.push_back("../escape");
    bool done = false;
    d->StartDownlod(names, [&] { done = true; });
    // The first ten names leave the list within the call itself, before any frame runs. Of the 13,
    // ok10, missing and ../escape still wait.
    EXPECT_EQ(d->curCount, 10);
    EXPECT_EQ(d->bundleNames.size(), 3u);
    // Answers come over a real socket, so the engine is pumped until the callback fires instead of
    // for a fixed number of frames. It must fire although one download fails and one name is
    // refused.
    ASSERT_TRUE(testnet::pumpUntil(engine(), [&] { return done; }, 10.0));
    EXPECT_EQ(hits.load(), 12); // no request for the name that is not a plain file name
    EXPECT_EQ(stored("ok0"), "bundle ok0");
    EXPECT_EQ(stored("ok10"), "bundle ok10");
    EXPECT_EQ(stored("missing"), ""); // an error page is not stored as the bundle
    runFrames(1);
    EXPECT_FALSE(holder->getComponent<LimitCountDownloader>()); // removed itself
}

} // namespace
} // namespace boot_test
