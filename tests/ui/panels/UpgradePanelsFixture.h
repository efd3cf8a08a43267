// Fixture of the upgrade-offer and confirmation panel tests: the panel fixture with the
// game's real ad road (mgrAdv -> SdkBridge -> the in-process bridge) ending at a scripted
// channel, the item bag and the progression state over a small configuration: the two
// ad points, hole speed (3 levels) and scale (7 levels) tables, one stage view per
// boss-style mode, the magnet item "830" and a few skins.
#pragma once
#include "tests/ui/panels/PanelFixture.h"

#include "progress/ProgressPanels.h"
#include "progress/mItem.h"
#include "progress/mgrGame.h"
#include "services/adv/mgrAdv.h"
#include "services/statistics/GameStatistics.h"

#include "platform/kestle/GameObject.h"
#include "platform/kestle/Json.h"
#include "qksdk/Reflecter/NativeBridge.h"
#include "qksdk/Reflecter/QKSdkHosts.h"
#include "qksdk/Reflecter/QKSdkMiddleware.h"

#include <memory>
#include <string>

namespace panel_test {

inline const char* kUpgradePanelsConfig = R"({
  "adv_db": {
    "levelup_hole_Three": {"advName": "levelup_hole_Three", "advId": "video_058", "advType": "video",
                           "defaultRate": 100, "copKey": "ad_video_ratios", "copIndex": 0, "tag": "1058"},
    "ad_start_stronger": {"advName": "ad_start_stronger", "advId": "video_064", "advType": "video",
                          "defaultRate": 100, "copKey": "ad_video_ratios", "copIndex": 1, "tag": "1064"}
  },
  "item_db": {
    "2": {"id": "2", "initCount": 0, "type": 1},
    "830": {"id": "830", "initCount": 1}
  },
  "hole_speed_db": {"0": {"id": "0", "speed": 10}, "1": {"id": "1", "speed": 11}, "2": {"id": "2", "speed": 12}},
  "hole_scale_db": {
    "0": {"id": "0", "scale": 1.0}, "1": {"id": "1", "scale": 1.5}, "2": {"id": "2", "scale": 2.0},
    "3": {"id": "3", "scale": 2.5}, "4": {"id": "4", "scale": 3.0}, "5": {"id": "5", "scale": 3.5},
    "6": {"id": "6", "scale": 4.0}
  },
  "hole_level_up_point_config_db": {"1": {"id": "1", "holeSpeedStartPointId": 1000, "holeScaleStartPointId": 2000,
      "holeCapacityStartPointId": 3000, "holeTimeStartPointId": 4000, "holePowerStarPointId": 5000}},
  "stage_view_db": {
    "70001": {"id": "70001", "mode": 14, "openYear": 2020, "openMonth": 1, "openDay": 1},
    "100001": {"id": "100001", "mode": 20, "openYear": 2020, "openMonth": 1, "openDay": 1},
    "120001": {"id": "120001", "mode": 24, "openYear": 2020, "openMonth": 1, "openDay": 1},
    "130001": {"id": "130001", "mode": 26, "openYear": 2020, "openMonth": 1, "openDay": 1},
    "140001": {"id": "140001", "mode": 28, "openYear": 2020, "openMonth": 1, "openDay": 1}
  },
  "skin_template_db": {
    "601": {"id": "601", "icon": "ui://skin/icon_skin601", "bDefaultOwn": true, "addType": 3, "addCount": 5},
    "602": {"id": "602", "icon": "ui://skin/icon_skin602", "addType": 1, "addCount": 10},
    "603": {"id": "603", "icon": "ui://skin/icon_skin603", "addType": 2, "addCount": 2},
    "604": {"id": "604", "icon": "Assets/Game/res/skin/icon604.png", "addType": 0, "addCount": 9},
    "605": {"id": "605", "icon": "ui://skin/../../../etc/passwd", "addType": 2, "addCount": 1},
    "606": {"id": "606", "icon": "file:///data/icon606.png", "addType": 1, "addCount": 1}
  }
})";

class UpgradePanelsTest : public UiPanelTest {
protected:
    using Json = kestle::Json;

    void SetUp() override {
        UiPanelTest::SetUp();
        resetGame();
        loadItems(kUpgradePanelsConfig);
        log().clear(); // tables the fixture leaves out are reported missing

        channel = std::make_shared<hole::test::ScriptedChannel>();
        QKSDK::Reflecter::QKSdkHosts::setCore(channel);
        QKSDK::Reflecter::QKSdkMiddleware::resetForTest(std::make_shared<QKSDK::Reflecter::NativeBridge>());
        SdkBridge::init();

        auto* main = kestle::GameObject::create("Main");
        main->addComponent<mItem>();
        main->addComponent<mgrAdv>();
        runFrames(1); // the bag loads in its start
        mgrGame::currSaveInfo = mgrGame::SaveInfo{};
        mgrGame::loadRecord();
    }
    void TearDown() override {
        UiPanelTest::TearDown();
        resetGame();
        QKSDK::Reflecter::QKSdkMiddleware::resetForTest();
        QKSDK::Reflecter::QKSdkHosts::reset();
    }
    static void resetGame() {
        mgrAdv::reset();
        mgrGame::resetStatics();
        GameStatistics::reset();
        ProgressPanels::reset();
    }

    // Lets the ad point pass or fail the ad manager's ratio draw.
    static void setAdAvailable(bool available) { mgrAdv::COP_RATIOS["ad_video_ratios"] = {available ? 100 : 0, 100}; }

    // The userData text of the last "/c/openAdv" for the ad point.
    std::string lastRequestUserData() const {
        auto data = channel->last("/c/openAdv");
        return data.is_object() && data.contains("userData") ? data["userData"].get<std::string>() : std::string();
    }
    // The channel's answer to an ad request, as the phone sends it.
    void answerAd(const std::string& userData, int code) {
        channel->reply("/c/openAdvResult", Json{{"code", code}, {"userData", userData}, {"msg", "test"}});
        runFrames(2);
    }
    // Runs until the open panel of class P (opened by someone else) has loaded; the
    // panel, or null (at most 1 s).
    template <class P>
    std::shared_ptr<P> loadedPanel() {
        std::shared_ptr<P> p;
        for (int i = 0; i < 60 && !(p && p->isLoaded()); ++i) {
            step();
            p = Director::findPanel<P>();
        }
        return p;
    }
    static int amount(const std::string& itemId) { return mItem::Inst->getItemAmount(itemId, true); }
    // How many times the common statistics event with these parameters was sent.
    static int commonEvents(const std::string& id, const std::string& p1, const std::string& p2) {
        auto it = GameStatistics::test_data.find("commonEvent-" + id + "-" + p1 + "-" + p2 + "-0");
        return it == GameStatistics::test_data.end() ? 0 : it->second;
    }

    std::shared_ptr<hole::test::ScriptedChannel> channel;
};

} // namespace panel_test
