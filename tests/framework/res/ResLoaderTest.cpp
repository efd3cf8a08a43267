// Loading by address: the cache, coalesced requests, failures and scenes.
#include "ResFixture.h"

using namespace restest;
using res::TextAsset;

// Exercises ResLoader from request to answer over bundles packed for each test. The usual order is
// put(), start(), one or more load calls, then frames(), because a load that is not cached is
// answered only while the engine runs. The recording fetcher shows how often a bundle file was
// read, which is how shared and cached loads are told from repeated ones, and a log capture shows
// which check refused a load. Failures are expected to answer the caller as well, with null or,
// for scenes, a plain call.
class ResLoaderTest : public ResFixture {};

TEST_F(ResLoaderTest, CachedObjectIsDeliveredBeforeTheCallReturns) {
    put("Game/config/db.json", R"({"a": 1})");
    start();
    std::shared_ptr<TextAsset> first;
    ResLoader::loadRes<TextAsset>("Assets/Game/config/db.json", [&](auto t) { first = t; });
    EXPECT_FALSE(first); // not before a frame has run
    frames(3);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text(), R"({"a": 1})");

    std::shared_ptr<TextAsset> second;
    // No frame runs between this call and the check, so the answer has to come from the cache
    // during the call.
    ResLoader::loadRes<TextAsset>("Assets/Game/config/db.json", [&](auto t) { second = t; });
    EXPECT_EQ(second, first);
    EXPECT_EQ(fetch->fetchesOf("assets_game_config_db_json"), 1u);
    EXPECT_TRUE(ResLoader::isCached("Assets/Game/config/db.json"));
    EXPECT_EQ(ResLoader::getCache<TextAsset>("Assets/Game/config/db.json"), first);
    // The cached object is handed out as the caller's type, or null for another type.
    EXPECT_FALSE(ResLoader::getCache<res::Texture2D>("Assets/Game/config/db.json"));
}

TEST_F(ResLoaderTest, ConcurrentRequestsShareOneLoadAndAreAnsweredOnceEachInOrder) {
    put("Game/res/prop.prefab", R"({"name": "prop"})");
    start();
    std::vector<std::pair<int, std::shared_ptr<kestle::Object>>> answers;
    // All three are requested before a frame runs; i is captured by value so that each answer
    // keeps its own number.
    for (int i = 0; i < 3; ++i)
        ResLoader::loadRes<kestle::Object>("Assets/Game/res/prop.prefab", [&, i](auto o) { answers.push_back({i, o}); });
    frames(10);
    ASSERT_EQ(answers.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(answers[i].first, i);
    ASSERT_TRUE(answers[0].second);
    EXPECT_EQ(answers[1].second, answers[0].second);
    EXPECT_EQ(answers[2].second, answers[0].second);
    EXPECT_EQ(fetch->fetchesOf("assets_game_res_prop_prefab"), 1u);
}

TEST_F(ResLoaderTest, MissingBundleOrAssetGivesNullAndAClearErrorAndIsTriedAgain) {
    put("Game/res/a.txt", "A");
    start();
    kestle::LogCapture log;
    int calls = 0;
    // Starts as a real object, so a null afterwards can only come from the callback.
    std::shared_ptr<TextAsset> got = std::make_shared<TextAsset>();
    // The manifest does not list this address, so the load falls back to the plain lower-case name
    // that the error shows.
    ResLoader::loadRes<TextAsset>("Assets/Game/res/missing.txt", [&](auto t) { ++calls; got = t; });
    frames(5);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(got);
    EXPECT_TRUE(log.contains("Failed downloading bundle assets_game_res_missing_txt", kestle::LogLevel::Error));
    EXPECT_FALSE(ResLoader::isCached("Assets/Game/res/missing.txt"));

    // A named asset that is not in its (loaded) bundle.
    std::shared_ptr<TextAsset> wrong = std::make_shared<TextAsset>();
    ResLoader::loadRes<TextAsset>("Assets/Game/res/a.txt", "nothere", [&](auto t) { wrong = t; });
    frames(5);
    EXPECT_FALSE(wrong);
    EXPECT_TRUE(log.contains("'nothere' is not in bundle", kestle::LogLevel::Error));

    // The failure was not remembered for the run: once the file exists, it loads.
    put("Game/res/missing.txt", "here now");
    bundle::packFolder({assets.string(), out.string(), false}); // plain names, as the unlisted lookup uses
    ResLoader::loadRes<TextAsset>("Assets/Game/res/missing.txt", [&](auto t) { ++calls; got = t; });
    frames(5);
    // One call from each request: the failed one is not answered a second time.
    EXPECT_EQ(calls, 2);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->text(), "here now");
}

TEST_F(ResLoaderTest, CorruptOrSwappedBundleFileIsRefused) {
    put("Game/res/a.txt", "A");
    put("Game/res/b.txt", "B");
    start();
    kestle::LogCapture log;
    auto fileA = out / fileOf("Assets/Game/res/a.txt");
    auto fileB = out / fileOf("Assets/Game/res/b.txt");
    // a: damaged on disk. b: replaced by another valid bundle (a's bytes are not what
    // the manifest lists for b).
    std::string bytes;
    {
        std::ifstream in(fileA, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        bytes = ss.str();
    }
    // Copied before a is damaged, so b gets an intact bundle with the wrong content and fails on
    // its listed hash, not on the reader's checksum.
    fs::copy_file(fileA, fileB, fs::copy_options::overwrite_existing);
    // XOR with a non-zero value changes the byte whatever it was.
    bytes[bytes.size() / 2] ^= 0x5a;
    std::ofstream(fileA, std::ios::binary | std::ios::trunc) << bytes;
    // With the hash left in place, the content check would refuse a first and the reader's own
    // error would not be reached.
    AssetBundleManager::m_AssetBundleManifest->add(fileOf("Assets/Game/res/a.txt"), {}); // drop a's hash: reach the reader

    int answered = 0;
    for (auto* addr : {"Assets/Game/res/a.txt", "Assets/Game/res/b.txt"})
        ResLoader::loadRes<TextAsset>(addr, [&](auto t) {
            ++answered;
            EXPECT_FALSE(t);
        });
    frames(6);
    EXPECT_EQ(answered, 2);
    EXPECT_TRUE(log.contains("is not a valid asset bundle. (bundle file is damaged", kestle::LogLevel::Error));
    EXPECT_TRUE(log.contains("failed its content check", kestle::LogLevel::Error));
}

TEST_F(ResLoaderTest, ThrowingWaiterDoesNotKeepOthersFromTheirAnswer) {
    put("Game/res/a.txt", "A");
    start();
    kestle::LogCapture log;
    std::vector<std::string> seen;
    ResLoader::loadRes<TextAsset>("Assets/Game/res/a.txt", [&](auto t) { seen.push_back("1:" + t->text()); });
    // Sits between two good waiters, so the check on seen shows that the throw neither stops the
    // third answer nor changes the order.
    ResLoader::loadRes<TextAsset>("Assets/Game/res/a.txt", [&](auto) -> void { throw std::runtime_error("boom"); });
    ResLoader::loadRes<TextAsset>("Assets/Game/res/a.txt", [&](auto t) { seen.push_back("3:" + t->text()); });
    frames(5);
    EXPECT_EQ(seen, (std::vector<std::string>{"1:A", "3:A"}));
    EXPECT_TRUE(log.contains("boom", kestle::LogLevel::Error));
    EXPECT_TRUE(ResLoader::isCached("Assets/Game/res/a.txt"));
}

TEST_F(ResLoaderTest, LoadBeforeTheManifestAnswersNull) {
    pack();
    // Initialize is not called, so there is no manifest and the load fails on that before the
    // address matters; a.txt was never put in the folder.
    AssetBundleManager::Create(engine.get());
    kestle::LogCapture log;
    int calls = 0;
    ResLoader::loadRes<TextAsset>("Assets/Game/res/a.txt", [&](auto t) {
        ++calls;
        EXPECT_FALSE(t);
    });
    frames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.contains("Please initialize AssetBundleManifest", kestle::LogLevel::Error));
}

TEST_F(ResLoaderTest, SceneLoadsWithActivationOrHeldAtNinetyPercent) {
    put("Game/SceneMain.kestle", R"({"name": "SceneMain", "objects": []})");
    start();
    struct Call { std::string name; bool additive, allow; };
    std::vector<Call> calls;
    std::shared_ptr<SceneLoadRequest> held;
    // Takes the place of the real scene loader: it records the call and returns a request whose
    // progress the test controls. A request that may not activate is kept in held.
    AssetBundleManager::setSceneLoader([&](const res::SceneAsset& s, const std::string& name, bool additive, bool allow) {
        EXPECT_NE(s.json().find("SceneMain"), std::string::npos);
        calls.push_back({name, additive, allow});
        auto r = std::make_shared<SceneLoadRequest>();
        r->allowSceneActivation = allow;
        r->progress = 0.5f;
        if (!allow) held = r;
        return r;
    });
    bool preloaded = false;
    ResLoader::preLoadSceneAsync("Assets/Game/SceneMain.kestle", [&] { preloaded = true; });
    frames(4);
    // This has to be an ASSERT: held is set only when the loader runs, and it is dereferenced
    // below.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "SceneMain");
    EXPECT_FALSE(calls[0].additive);
    EXPECT_FALSE(calls[0].allow);
    EXPECT_FALSE(preloaded);
    // 0.5 was not enough for the callback; with activation off, 0.9 counts as loaded.
    held->progress = 0.9f; // loaded up to activation
    frames(1);
    EXPECT_TRUE(preloaded);

    // A scene whose bundle is missing still answers its caller, with an error logged.
    kestle::LogCapture log;
    bool done = false;
    ResLoader::loadSceneAsync("Assets/Game/Nope.kestle", [&] { done = true; });
    frames(4);
    EXPECT_TRUE(done);
    EXPECT_TRUE(log.contains("assets_game_nope_kestle", kestle::LogLevel::Error));
}
