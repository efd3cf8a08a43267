// Fixture of the offer-popup tests: the panel fixture with the game's command channel
// running for real (mgrAdv -> SdkBridge -> the in-process bridge -> a scripted channel
// that records "/c/openAdv" and answers when the test says so), an ad table with every
// offer's point, a few skins and speed levels, the player's progress loaded, and a
// recorder for the got-new-skin panel.
#pragma once
#include "tests/ui/panels/PanelFixture.h"

#include "progress/ProgressPanels.h"
#include "progress/mgrGame.h"
#include "services/adv/mgrAdv.h"
#include "services/sdk/SdkBridge.h"

#include "framework/config/build_config.h"
#include "platform/kestle/GameObject.h"
#include "platform/wexa/Button.h"
#include "qksdk/Reflecter/NativeBridge.h"
#include "qksdk/Reflecter/QKSdkHosts.h"
#include "qksdk/Reflecter/QKSdkMiddleware.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace offer_test {

using Json = kestle::Json;

// Every offer's ad point: video points through "ad_video_ratios" (index = position in
// this list), grid points through "ad_grid_ratios"; a ratio not set reads 100.
inline const std::vector<std::string>& videoPoints() {
    static const std::vector<std::string> p = {
        "add_time",         "mode18_super_revive", "mode19_game_revive", "mode13_super_revive",
        "add_capacity",     "infinite_capacity",   "add_hole_scale",     "extral_get_money",
        "unlock_skin",      "add_hole_capacity_start", "mode19_attr_double", "ask_point"};
    return p;
}
inline const std::vector<std::string>& gridPoints() {
    static const std::vector<std::string> p = {"panel_level_up_scale_grid_ad", "panel_free_skin_grid_ad",
                                               "panel_output_money_grid_ad"};
    return p;
}

class OfferTest : public panel_test::UiPanelTest {
public:
    // One frame, for helpers outside the fixture.
    void stepOnce() { step(); }

protected:
    void SetUp() override {
        UiPanelTest::SetUp();
        build_config::DEBUG_MODE = false;
        mgrAdv::reset();
        mgrGame::resetStatics();
        ProgressPanels::reset();
        loadTables();
        channel = std::make_shared<hole::test::ScriptedChannel>();
        QKSDK::Reflecter::QKSdkHosts::setCore(channel);
        QKSDK::Reflecter::QKSdkMiddleware::resetForTest(std::make_shared<QKSDK::Reflecter::NativeBridge>());
        SdkBridge::init();
        kestle::GameObject::create("Main")->addComponent<mgrAdv>();
        resetProgress();
        ProgressPanels::registerPanel(ProgressPanels::PANEL_GOT_NEW_SKIN,
                                      [this](std::any ctx) { gotNewSkin.push_back(std::move(ctx)); });
    }
    void TearDown() override {
        ProgressPanels::reset();
        mgrAdv::reset();
        mgrGame::resetStatics();
        SdkBridge::resetForTest();
        QKSDK::Reflecter::QKSdkMiddleware::resetForTest();
        QKSDK::Reflecter::QKSdkHosts::reset();
        UiPanelTest::TearDown();
    }

    // The player's progress as a first start leaves it (nothing saved).
    static void resetProgress() {
        FileRecord::resetRecord();
        mgrGame::currSaveInfo = mgrGame::SaveInfo{};
        mgrGame::loadRecord();
        mgrGame::usingModeId = 0;
    }

    static void loadTables() {
        Json adv = Json::object();
        for (size_t i = 0; i < videoPoints().size(); ++i) {
            const auto& n = videoPoints()[i];
            adv[n] = {{"advName", n}, {"advId", "unit_" + n}, {"advType", "video"}, {"defaultRate", 100},
                      {"copKey", "ad_video_ratios"}, {"copIndex", i}, {"tag", "tag_" + n}};
        }
        for (size_t i = 0; i < gridPoints().size(); ++i) {
            const auto& n = gridPoints()[i];
            adv[n] = {{"advName", n},        {"advId", "unit_" + n}, {"advType", "banner"}, {"bGridAd", true},
                      {"defaultRate", 100}, {"copKey", "ad_grid_ratios"}, {"copIndex", i}};
        }
        Json doc = Json::object();
        doc["adv_db"] = adv;
        doc["skin_template_db"] = Json::parse(R"({
          "601": {"id": "601", "bDefaultOwn": true, "icon": "ui://skin/icon601", "name": "默认"},
          "602": {"id": "602", "icon": "ui://skin/icon602", "name": "火焰", "addType": 3, "addCount": 7,
                  "addAttrName": "金币", "addAttrValue": 12.5},
          "603": {"id": "603", "icon": "Assets/Game/res/skin/icon603.png", "name": "冰霜", "bHideUiBgLight": true,
                  "addType": 2, "addCount": 5},
          "604": {"id": "604", "icon": "https://elsewhere.invalid/x.png", "name": "远方", "addType": 1, "addCount": 4},
          "605": {"id": "605", "icon": "ui://skin/icon605", "name": "无", "addType": 0, "addCount": 9}
        })");
        doc["hole_speed_db"] = Json::parse(R"({"0": {"id": "0", "speed": 10}, "1": {"id": "1", "speed": 11},
                                               "2": {"id": "2", "speed": 12}})");
        doc["item_db"] = Json::parse(R"({"2": {"id": "2"}, "820": {"id": "820"}})");
        loadItems(doc.dump().c_str());
    }

    // Sets the show ratio of an offer's point (100: always allowed, 0: always refused).
    static void setRatio(const std::string& point, int ratio) {
        for (auto [points, key] : {std::pair{&videoPoints(), "ad_video_ratios"}, std::pair{&gridPoints(), "ad_grid_ratios"}}) {
            auto it = std::find(points->begin(), points->end(), point);
            if (it == points->end()) continue;
            auto& list = mgrAdv::COP_RATIOS[key];
            list.resize(points->size(), 100);
            list[static_cast<size_t>(it - points->begin())] = ratio;
        }
    }

    // The "/c/openAdv" requests sent so far, as their AdvUserData.
    std::vector<AdvUserData> requested() const {
        std::vector<AdvUserData> out;
        for (const auto& d : channel->sentOf("/c/openAdv"))
            if (auto u = AdvUserData::parse(d.value("userData", ""))) out.push_back(*u);
        return out;
    }
    std::vector<std::string> requestedNames() const {
        std::vector<std::string> out;
        for (const auto& u : requested()) out.push_back(u.advName);
        return out;
    }
    std::vector<std::string> closedNames() const {
        std::vector<std::string> out;
        for (const auto& d : channel->sentOf("/c/closeAdv"))
            if (auto u = AdvUserData::parse(d.value("userData", ""))) out.push_back(u->advName);
        return out;
    }
    // The channel answers the index-th "/c/openAdv" (1 success, 0 failure).
    void answer(size_t index, int code = 1) {
        auto sent = channel->sentOf("/c/openAdv");
        ASSERT_LT(index, sent.size());
        channel->reply("/c/openAdvResult",
                       Json{{"code", code}, {"userData", sent[index]["userData"]}, {"msg", "x"}, {"actualShowCount", 1}});
        step();
    }
    void answerLast(int code = 1) { answer(channel->sentOf("/c/openAdv").size() - 1, code); }

    static void click(wexa::Node* node) {
        ASSERT_NE(node, nullptr);
        node->emit(wexa::EventType::Click);
    }
    // Frames enough for a close animation to end, then a pump of the message bus (Main
    // pumps it every frame in the game).
    void settle() {
        runFrames(30);
        QKEventDispatcher::Update();
    }

    std::shared_ptr<hole::test::ScriptedChannel> channel;
    std::vector<std::any> gotNewSkin;
};

} // namespace offer_test
