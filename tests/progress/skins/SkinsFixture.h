// Fixture of the skin, chest, energy and score tests: the progress fixture with a skin
// table that has one skin for each road, two gifts, a recording statistics sink and
// recording panel openers, and the bag and the record loaded like at start-up.
#pragma once
#include "tests/progress/ProgressFixture.h"

#include "progress/ProgressPanels.h"
#include "progress/ProgressStatistics.h"

#include <nlohmann/json.hpp>

#include <any>
#include <string>
#include <vector>

namespace skins_test {

class RecordingStatistics : public IProgressStatisticsSink {
public:
    std::vector<std::string> events; // statisCommonEvent "id p1 p2"
    void statisOnStageEnd(const std::string&, const std::string&, const std::string&) override {}
    void statisCommonEvent(const std::string& id, const std::string& a, const std::string& b) override {
        events.push_back(id + " " + a + " " + b);
    }
    void statisOnAddItemAmount(const std::string&, int, const std::string&) override {}
    void statisOnSubItemAmount(const std::string&, int, const std::string&) override {}
};

struct OpenedPanel {
    std::string className;
    std::any context;
};

// 601 owned from the start (+4 s), 602 by three ads (+5 speed), 603 the launch reward
// (+7 power), 604 and 605 by rounds (5 and 3), 604 and 606 prizes, 605 and 606 enemies,
// 618 the mode-18 buff skin.
inline std::string skinsConfig() {
    auto doc = nlohmann::ordered_json::parse(progress_test::defaultConfig());
    doc["skin_template_db"] = nlohmann::ordered_json::parse(R"({
      "601": {"id": "601", "pointEventId": 9601, "bDefaultOwn": true, "addType": 1, "addCount": 4},
      "602": {"id": "602", "pointEventId": 9602, "bAd": true, "needAdCount": 3, "addType": 2, "addCount": 5},
      "603": {"id": "603", "pointEventId": 9603, "addType": 3, "addCount": 7},
      "604": {"id": "604", "pointEventId": 9604, "bPlayedGot": true, "playedCount": 5, "bPrizeGot": true},
      "605": {"id": "605", "pointEventId": 9605, "bPlayedGot": true, "playedCount": 3, "bEnemy": true},
      "606": {"id": "606", "pointEventId": 9606, "bPrizeGot": true, "bEnemy": true},
      "618": {"id": "618", "pointEventId": 9618}
    })");
    doc["vip_gift_db"] = nlohmann::ordered_json::parse(R"({
      "1": {"id": "1", "itemId": "901", "needAdCount": 2, "rewardType": 2, "rewardCount": 10},
      "2": {"id": "2", "itemId": "902", "needAdCount": 1, "rewardType": 1, "rewardCount": 50}
    })");
    doc["item_db"]["901"] = {{"id", "901"}};
    doc["item_db"]["902"] = {{"id", "902"}};
    return doc.dump();
}

class SkinsFixture : public progress_test::ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        progress_test::loadConfig(skinsConfig());
        stats = std::make_shared<RecordingStatistics>();
        ProgressStatistics::setSink(stats);
        ProgressPanels::reset();
        for (const char* name : {ProgressPanels::PANEL_CHEST, ProgressPanels::PANEL_EGG, ProgressPanels::PANEL_GOT_NEW_SKIN})
            ProgressPanels::registerPanel(name, [this, name](std::any ctx) { opened.push_back({name, std::move(ctx)}); });
        startBagAndTimers();
        startGame();
    }
    void TearDown() override {
        ProgressPanels::reset();
        ProgressStatistics::setSink(nullptr);
        ProgressFixture::TearDown();
    }
    // What a restart reads back: the record loaded again from the saved text.
    void reload() { startGame(); }

    std::shared_ptr<RecordingStatistics> stats;
    std::vector<OpenedPanel> opened;
};

} // namespace skins_test
