// The demo channel's simulated remote configuration: laid over the built-in remote
// defaults when the module loads (a service answer still wins, a malformed one is
// logged and left out), and the desktop build's own: every mode it lists has its first
// stage view in the content and its unlock ad offered, so no listed mode opens broken.
#include "tests/qksdk/Modules/QKModuleDemoTestEnv.h"

#include "qksdk/Base/QKCop.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

using Json = nlohmann::ordered_json;
using QKSDK::Base::QKCop;
using sdktest::DemoTest;

Json readJson(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return Json::parse(s.str());
}

std::vector<int> intList(const std::string& text) {
    std::vector<int> out;
    std::stringstream s(text);
    for (std::string part; std::getline(s, part, ';');) out.push_back(part.empty() ? 0 : std::stoi(part));
    return out;
}

TEST_F(DemoTest, SimulatedRemoteConfigurationOverlaysTheDefaultsAndYieldsToTheService) {
    writeLocalConfig({{"t_sdk_cop_default_cop", {{"hud_mode_btn_show", "1;2"}, {"kept", "yes"}}},
                      {"o_demo_simulated_cop", {{"hud_mode_btn_show", "15"}, {"b_show_more_mode_btn", 1}}}});
    create();
    EXPECT_EQ(QKCop::getStringValue("hud_mode_btn_show"), "15");
    EXPECT_EQ(QKCop::getIntValue("b_show_more_mode_btn", 0), 1);
    EXPECT_EQ(QKCop::getStringValue("kept"), "yes");
    QKCop::Instance().serviceJsonData(Json{{"hud_mode_btn_show", "3"}});
    EXPECT_EQ(QKCop::getStringValue("hud_mode_btn_show"), "3") << "a live answer wins";
}

TEST_F(DemoTest, ASimulatedConfigurationThatIsNoObjectIsLoggedAndLeftOut) {
    writeLocalConfig({{"t_sdk_cop_default_cop", {{"hud_mode_btn_show", "1;2"}}}, {"o_demo_simulated_cop", "[1, 2]"}});
    create();
    EXPECT_EQ(QKCop::getStringValue("hud_mode_btn_show"), "1;2");
    EXPECT_TRUE(logs.contains("o_demo_simulated_cop is not an object"));
}

TEST_F(DemoTest, EveryModeTheDesktopConfigurationListsHasItsViewAndItsUnlockAd) {
    const std::filesystem::path assets = std::string(HOLE_SOURCE_DIR) + "/assets";
    const Json sim = readJson(assets / "Resources/cConfig.json").at("o_demo_simulated_cop");
    const Json cfg = readJson(assets / "Game/cfg/allCfgDb.json");
    std::set<int> modes;
    for (const char* list : {"hud_mode_btn_show", "hud_top_mode_btn_show", "more_mode_btn_show", "more_mode_top_btn_show"})
        for (int m : intList(sim.at(list).get<std::string>())) modes.insert(m);
    ASSERT_TRUE(modes.count(0)) << "the common mode";
    EXPECT_GT(modes.size(), 1u) << "another mode is reachable";
    const std::vector<int> ratios = intList(sim.at("ad_video_ratios").get<std::string>());
    for (int mode : modes) {
        SCOPED_TRACE(mode);
        // The first view of the mode, by its lowest stage id.
        std::string prefab;
        int first = 1 << 30;
        for (const auto& [id, row] : cfg.at("stage_view_db").items())
            if (row.at("mode").get<int>() == mode && std::stoi(id) < first) {
                first = std::stoi(id);
                prefab = row.at("prefabName").get<std::string>();
            }
        ASSERT_FALSE(prefab.empty());
        EXPECT_TRUE(std::filesystem::exists(assets / ("Game/res/stage/" + prefab + ".prefab"))) << prefab;
        const Json& ad = cfg.at("adv_db").at("unlock_game_mode" + std::to_string(mode));
        ASSERT_EQ(ad.at("copKey"), "ad_video_ratios");
        const auto slot = static_cast<size_t>(ad.at("copIndex").get<int>());
        ASSERT_LT(slot, ratios.size());
        EXPECT_GE(ratios[slot], 1);
    }
}

} // namespace
