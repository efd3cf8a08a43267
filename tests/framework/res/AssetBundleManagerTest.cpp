// Dependencies, reference counts, the download limit and refused bundle names.
#include "ResFixture.h"

using namespace restest;

class AssetBundleManagerTest : public ResFixture {};

TEST_F(AssetBundleManagerTest, DependenciesLoadFirstAndReferenceCountsReleaseThem) {
    // The length is passed because the literal contains zero bytes, and the string would otherwise
    // end at the first one. The width of 16 and height of 8 checked below come from its last eight
    // bytes.
    put("Game/res/tex.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x08", 24));
    put("Game/res/mat.json", R"({"shader": "plain"})");
    // The material and texture paths make those two bundles dependencies of this one.
    put("Game/res/prop.json", R"({"name": "prop", "children": [], "material": "Assets/Game/res/mat.json", "texture": "Assets/Game/res/tex.png"})");
    start();
    auto prop = fileOf("Assets/Game/res/prop.json"), mat = fileOf("Assets/Game/res/mat.json"), tex = fileOf("Assets/Game/res/tex.png");

    std::vector<std::shared_ptr<AssetBundleLoadAssetOperation>> ops;
    // Each of the two loads counts once on prop and once on each dependency, so all three reach 2,
    // while the texture is fetched just once.
    for (int i = 0; i < 2; ++i) ops.push_back(AssetBundleManager::LoadAssetAsync("Assets_Game_res_prop_json", "prop"));
    frames(3);
    for (auto& op : ops) {
        ASSERT_TRUE(op->IsDone());
        EXPECT_TRUE(op->GetAsset());
    }
    // A reference to the live map. operator[] would insert an empty entry for an absent bundle, so
    // presence is asserted with count first.
    auto& loaded = AssetBundleManager::m_LoadedAssetBundles;
    ASSERT_TRUE(loaded.count(prop) && loaded.count(mat) && loaded.count(tex));
    EXPECT_EQ(loaded[prop]->m_ReferencedCount, 2);
    EXPECT_EQ(loaded[mat]->m_ReferencedCount, 2);
    EXPECT_EQ(loaded[tex]->m_ReferencedCount, 2);
    EXPECT_EQ(fetch->fetchesOf(tex), 1u);

    // The texture from its own bundle, kept by a handle to see it go with the bundle.
    auto texOp = AssetBundleManager::LoadAssetAsync("Assets_Game_res_tex_png", "tex", AssetType::of<res::Texture2D>("Texture2D"));
    frames(1);
    auto texture = texOp->GetAsset<res::Texture2D>();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 16);
    EXPECT_EQ(texture->height(), 8);
    kestle::Handle<res::Texture2D> handle(texture);
    bool unloadedCallback = false;
    loaded[tex]->unload.push_back([&] { unloadedCallback = true; });
    // Two references through prop and one from the direct load make 3.
    EXPECT_EQ(loaded[tex]->m_ReferencedCount, 3);
    // Gives back the direct reference, 3 to 2. Each prop unload below then takes one from all
    // three bundles: 2 to 1, where the texture handle still holds, then 1 to 0, where they are
    // removed.
    AssetBundleManager::UnloadAssetBundle("Assets_Game_res_tex_png");

    AssetBundleManager::UnloadAssetBundle("Assets_Game_res_prop_json");
    EXPECT_EQ(loaded[prop]->m_ReferencedCount, 1);
    EXPECT_EQ(loaded[mat]->m_ReferencedCount, 1);
    EXPECT_TRUE(handle);
    AssetBundleManager::UnloadAssetBundle("Assets_Game_res_prop_json");
    EXPECT_FALSE(loaded.count(prop));
    EXPECT_FALSE(loaded.count(mat));
    EXPECT_FALSE(loaded.count(tex));
    EXPECT_FALSE(AssetBundleManager::m_Dependencies.count(prop));
    EXPECT_TRUE(unloadedCallback);
    EXPECT_FALSE(handle); // objects go with their bundle
}

TEST_F(AssetBundleManagerTest, AtMostFiveDownloadsInFlightHoldBackTheNextQueuedLoad) {
    for (int i = 0; i < 6; ++i) put("Game/res/p" + std::to_string(i) + ".txt", "x");
    start();
    // While held, requests stay unanswered until releaseOne, so the number of downloads in flight
    // stays steady enough to check.
    fetch->hold = true;
    int answered = 0;
    for (int i = 0; i < 6; ++i)
        ResLoader::loadRes<res::TextAsset>("Assets/Game/res/p" + std::to_string(i) + ".txt", [&](auto t) { answered += t != nullptr; });
    auto& mgr = *AssetBundleManager::Inst;
    frames(1);
    EXPECT_EQ(AssetBundleManager::downloadingCount, 1); // one queued load starts per frame
    // Ten frames in all would start six loads at one per frame, so stopping at 5 shows the limit
    // and not the pace.
    frames(9);
    EXPECT_EQ(AssetBundleManager::downloadingCount, 5);
    EXPECT_EQ(mgr.queuedLoadCount(), 1u);
    EXPECT_EQ(fetch->held.size(), 5u);

    fetch->releaseOne();
    frames(1); // the finished download frees a place...
    EXPECT_EQ(AssetBundleManager::downloadingCount, 4);
    frames(1); // ...and the sixth starts
    EXPECT_EQ(mgr.queuedLoadCount(), 0u);
    EXPECT_EQ(AssetBundleManager::downloadingCount, 5);
    while (!fetch->held.empty()) fetch->releaseOne();
    frames(3);
    // The callback adds 0 for a null asset, so 6 means that every load succeeded, not just that
    // each was answered.
    EXPECT_EQ(answered, 6);
    EXPECT_EQ(AssetBundleManager::downloadingCount, 0);
}

TEST_F(AssetBundleManagerTest, BundleNamesThatCouldLeaveTheContentFolderAreRefused) {
    put("Game/res/a.txt", "A");
    start();
    // A manifest that sends a dependency outside the bundle folder.
    auto a = fileOf("Assets/Game/res/a.txt");
    // Replaces the entry with one that has the same hash, so only the dependency list differs.
    AssetBundleManager::m_AssetBundleManifest->add(a, {AssetBundleManager::m_AssetBundleManifest->GetAssetBundleHash(a), {"../../etc/passwd"}});
    kestle::LogCapture log;
    // Starts out non-null, so the check below proves that the callback ran and delivered null; a
    // callback that never came would leave this object in place.
    std::shared_ptr<res::TextAsset> got = std::make_shared<res::TextAsset>();
    ResLoader::loadRes<res::TextAsset>("Assets/Game/res/a.txt", [&](auto t) { got = t; });
    frames(5);
    EXPECT_FALSE(got);
    // The name is refused before a request is made, and the asset that depends on it fails too.
    EXPECT_EQ(fetch->fetchesOf("passwd"), 0u);
    EXPECT_TRUE(log.contains("refused, not a plain bundle file name", kestle::LogLevel::Error));
}
