// The bundle container, the naming rules and the packer.
#include "ResFixture.h"

#include "framework/res/BundleNames.h"

#include <nlohmann/json.hpp>
#include <zlib.h>

using namespace restest;

namespace {

// Checks the bundle format and its naming by writing bundles, packing a small content folder and
// reading the results back. Damage cases start from bytes that bundle::write made, patch a field
// and, where a later check is the target, renew the checksum so that bundle::read gets past it.
// The name test compares addresses with their keys, then looks keys up in a hand-made manifest
// held by the static AssetBundleManager, which it resets before and after. The packer test goes
// from source files to packed files to the parsed manifest, then packs again.
void putU64At(std::string& s, size_t at, uint64_t v) {
    for (int i = 0; i < 8; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}
// Re-seals a patched file so only the bounds checks can catch the damage.
void reseal(std::string& s) {
    // The last four bytes hold the CRC-32 of everything before them, low byte first, so this must
    // run after the last patch and needs a string of at least four bytes.
    auto body = s.substr(0, s.size() - 4);
    uLong c = crc32(0L, Z_NULL, 0);
    c = crc32(c, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    for (int i = 0; i < 4; ++i) s[s.size() - 4 + i] = static_cast<char>((c >> (8 * i)) & 0xff);
}

} // namespace

TEST(BundleFile, RoundTripsEntriesAndRejectsDamage) {
    // The second entry starts with a zero byte, so the explicit length 3 is needed here and in the
    // comparison below; without it the string would end at once and be empty.
    std::vector<bundle::Entry> in = {{"playerHole", "template", "{\"name\":\"hole\"}"}, {"atlas#0", "text", std::string("\0\1\2", 3)}};
    auto bytes = bundle::write(in);
    std::vector<bundle::Entry> back;
    std::string error;
    ASSERT_TRUE(bundle::read(bytes, back, error)) << error;
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].name, "playerHole");
    EXPECT_EQ(back[0].type, "template");
    EXPECT_EQ(back[1].data, std::string("\0\1\2", 3));

    // Entry 0's size field sits after magic(8) version(4) count(4) name(4+10) type(4+8) offset(8).
    std::string oversize = bytes;
    // The offsets add up to 50, and 1 << 40 puts a single 1 in byte 55, so the entry claims far
    // more data than the file has.
    putU64At(oversize, 8 + 4 + 4 + 4 + 10 + 4 + 8 + 8, 1ull << 40);
    reseal(oversize);
    std::string hugeCount = bytes;
    // Bytes 12 to 15 are the count, after magic and version; all ones claim 4294967295 entries.
    hugeCount[12] = hugeCount[13] = hugeCount[14] = hugeCount[15] = '\xff';
    reseal(hugeCount);
    std::string flipped = bytes;
    // Byte 40 lies in the type text (34 to 41) and turns the last 't' of "template" into 'T'; the
    // file is not resealed, so the checksum has to notice.
    flipped[40] ^= 0x20;

    struct Case { const char* what; std::string bytes; const char* expect; };
    std::vector<Case> cases = {
        {"empty", "", "bad magic"},
        {"not a bundle", "PK\3\4 zip file or anything else", "bad magic"},
        {"truncated", bytes.substr(0, bytes.size() / 2), "checksum"},
        {"one byte flipped", flipped, "checksum"},
        {"entry beyond the file", oversize, "outside the bundle"},
        {"entry count beyond the table", hugeCount, "truncated"},
    };
    for (auto& c : cases) {
        std::vector<bundle::Entry> out;
        std::string err;
        EXPECT_FALSE(bundle::read(c.bytes, out, err)) << c.what;
        EXPECT_NE(err.find(c.expect), std::string::npos) << c.what << ": " << err;
        EXPECT_TRUE(out.empty()) << c.what;
    }
}

TEST(BundleNames, AddressRulesAndManifestNameMap) {
    struct Case { std::string address, bundleKey, assetName, cacheKey; };
    // The bundle key turns slashes, spaces and dots into underscores, while the asset name is the
    // last path part without its final extension: "big tree.v2.prefab" gives "big tree.v2".
    std::vector<Case> cases = {
        {"Assets/Game/wexa/load/load_wex.bytes", "Assets_Game_wexa_load_load_wex_bytes", "load_wex",
         "Assets/Game/wexa/load/load_wex.bytes|load_wex"},
        {"Assets/Game/res/big tree.v2.prefab", "Assets_Game_res_big_tree_v2_prefab", "big tree.v2",
         "Assets/Game/res/big tree.v2.prefab|big tree.v2"},
        {"Assets/Game/res/playerHole", "Assets_Game_res_playerHole", "playerHole", "Assets/Game/res/playerHole|playerHole"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(ResLoader::getAssetBundleNameByKey(c.address), c.bundleKey);
        EXPECT_EQ(ResLoader::getAssetNameByKey(c.address), c.assetName);
        EXPECT_EQ(ResLoader::getObjectCacheKey(c.address, ""), c.cacheKey);
    }
    // A given asset name replaces the derived one: the key ends in "sprite", not "b".
    EXPECT_EQ(ResLoader::getObjectCacheKey("Assets/a/b.png", "sprite"), "Assets/a/b.png|sprite");

    AssetBundleManager::reset();
    auto m = std::make_shared<AssetBundleManifest>();
    m->add("assets_game_res_big_tree_v2_prefab_0f3e", {});
    AssetBundleManager::AssetBundleManifestObject(m);
    // Listed under a hash: read from the full name; not listed: the plain lower-case key.
    EXPECT_EQ(ResLoader::appendMd5ToBundle("Assets_Game_res_big_tree_v2_prefab"), "assets_game_res_big_tree_v2_prefab_0f3e");
    EXPECT_EQ(ResLoader::appendMd5ToBundle("Assets_Game_Other_png"), "assets_game_other_png");
    // A template addressed without its ".prefab" finds its bundle, as the engine finds its file.
    EXPECT_EQ(ResLoader::appendMd5ToBundle("Assets_Game_res_big_tree_v2"), "assets_game_res_big_tree_v2_prefab_0f3e");
    EXPECT_TRUE(AssetBundleManager::IsAssetsBundleNameExists("assets_game_res_big_tree_v2_prefab"));
    AssetBundleManager::reset();
}

class BundlePacker : public ResFixture {};

TEST_F(BundlePacker, NamesBundlesByHashAndRecordsReferencedAssetsAsDependencies) {
    put("Game/res/tex.png", "png-bytes");
    put("Game/res/mat.json", R"({"texture": "Assets/Game/res/tex.png"})");
    // prop names the texture directly and also names mat, which names it too, so a duplicate would
    // show up as a third dependency below.
    put("Game/res/prop.prefab", R"({"name": "prop", "components": [{"material": "Assets/Game/res/mat"}, "Assets/Game/res/tex.png"]})");
    // A data document naming assets: they load when the game asks for them, not with it.
    put("Game/cfg/tables.json", R"({"skin_db": {"601": {"prefab": "Assets/Game/res/prop.prefab", "icon": "Assets/Game/res/tex.png"}}})");
    put(".hidden/skip.txt", "not packed");
    auto r = pack();
    ASSERT_EQ(r.bundles.size(), 5u); // four assets and the manifest
    EXPECT_EQ(r.written, 5);

    // The manifest is itself a bundle, stored under the same name as the output folder, with one
    // entry that holds the document.
    std::ifstream in(out / "StreamingAssets", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::vector<bundle::Entry> entries;
    std::string err;
    ASSERT_TRUE(bundle::read(ss.str(), entries, err)) << err;
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "AssetBundleManifest");
    auto manifest = AssetBundleManifest::parse(entries[0].data, err);
    ASSERT_TRUE(manifest) << err;

    std::string prop, mat, tex, tables;
    for (auto& n : manifest->GetAllAssetBundles()) {
        // The hashes are not known in advance, so bundles are found by prefix; rfind with position
        // 0 matches only at the start of the name.
        if (n.rfind("assets_game_res_prop_prefab_", 0) == 0) prop = n;
        if (n.rfind("assets_game_cfg_tables_json_", 0) == 0) tables = n;
        if (n.rfind("assets_game_res_mat_json_", 0) == 0) mat = n;
        if (n.rfind("assets_game_res_tex_png_", 0) == 0) tex = n;
        // The name carries the hash of the file's bytes.
        std::ifstream f(out / n, std::ios::binary);
        std::stringstream b;
        b << f.rdbuf();
        EXPECT_EQ(n.substr(n.rfind('_') + 1), bundle::contentHash(b.str()));
        EXPECT_EQ(manifest->GetAssetBundleHash(n), bundle::contentHash(b.str()));
    }
    ASSERT_FALSE(prop.empty());
    ASSERT_FALSE(mat.empty());
    ASSERT_FALSE(tex.empty());
    auto deps = manifest->GetAllDependencies(prop);
    EXPECT_EQ(deps.size(), 2u); // mat (by its address without extension) and tex, each once
    EXPECT_NE(std::find(deps.begin(), deps.end(), mat), deps.end());
    EXPECT_NE(std::find(deps.begin(), deps.end(), tex), deps.end());
    ASSERT_FALSE(tables.empty());
    EXPECT_TRUE(manifest->GetAllDependencies(tables).empty());

    // A second pack rewrites nothing; a removed asset's bundle goes away.
    auto again = pack();
    EXPECT_EQ(again.written, 0);
    // mat and prop still name the texture, yet their own bundle files stay, so the count of
    // removed files is 1.
    fs::remove(assets / "Game/res/tex.png");
    auto after = pack();
    EXPECT_EQ(after.removed, 1);
    EXPECT_FALSE(fs::exists(out / tex));
}

TEST(BundleManifest, MalformedDocumentsGiveAnError) {
    // In order: empty text, a top level that is not an object, bundles that is not an array, an
    // entry without a name, dependencies that is not an array, and a dependency that is not a
    // string.
    for (std::string doc : {"", "[]", R"({"bundles": {}})", R"({"bundles": [{"hash": "x"}]})",
                            R"({"bundles": [{"name": "a", "dependencies": "b"}]})", R"({"bundles": [{"name": "a", "dependencies": [1]}]})"}) {
        std::string err;
        EXPECT_FALSE(AssetBundleManifest::parse(doc, err)) << doc;
        EXPECT_FALSE(err.empty()) << doc;
    }
}
