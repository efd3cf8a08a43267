/*
 * Builds the world that ad-zone and showcase tests run in. Set-up extends the gameplay
 * configuration with ad and skin rows, starts the game, creates the ad manager and the hole with
 * its collider, and ends with a pump and an empty log. Panels opened by name are recorded instead
 * of shown, and tests play the ad channel's part by answering requests.
 */
#include "AdZoneFixture.h"

#include "gameplay/adzones/AdZoneConfig.h"
#include "gameplay/hole/playerHoleRealScript.h"
#include "gameplay/stage/PhysicsLayers.h"

#include "services/adv/mgrAdv.h"
#include "progress/ProgressPanels.h"

#include "framework/config/build_config.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/res/mgrDownload.h"
#include "framework/view/ViewServiceHooks.h"
#include "platform/kestle/Json.h"
#include "platform/kestle/physics/SphereCollider.h"

#include <algorithm>

namespace gameplay_test {

namespace {

const char* kAdRows = R"({
  "add_time":           {"advName": "add_time", "advId": "u1", "advType": "video", "defaultRate": 100},
  "add_capacity":       {"advName": "add_capacity", "advId": "u2", "advType": "video", "defaultRate": 100},
  "add_hole_scale":     {"advName": "add_hole_scale", "advId": "u3", "advType": "video", "defaultRate": 100},
  "extral_get_money":   {"advName": "extral_get_money", "advId": "u4", "advType": "video", "defaultRate": 100},
  "ad_add_prize_count": {"advName": "ad_add_prize_count", "advId": "u5", "advType": "video", "defaultRate": 100},
  "unlock_skin":        {"advName": "unlock_skin", "advId": "u6", "advType": "video", "defaultRate": 100}
})";

// Skins: 601 owned from the start, 602 and 603 locked, with colours and a model.
const char* kSkinRows = R"({
  "601": {"id": "601", "bDefaultOwn": true, "prefab": "Assets/Game/res/Money.prefab", "r": 255, "g": 255, "b": 255},
  "602": {"id": "602", "prefab": "Assets/Game/res/Money.prefab", "r": 255, "g": 0, "b": 51},
  "603": {"id": "603", "prefab": "Assets/Game/res/Money.prefab", "r": 0, "g": 102, "b": 255}
})";

// The constant exists only for its initialiser, which registers the reset when the program starts;
// the comma expression then yields true. State that these tests change in static classes belongs
// in this list, or it can carry over into later tests.
const bool kAdZoneStateReset = (hole::test::registerStateReset([] {
                         mgrAdv::reset();
                         ProgressPanels::reset();
                         AdZoneConfig::reset();
                         mgrDownload::reset();
                         ViewServiceHooks::reset();
                         build_config::DEBUG_MODE = false;
                     }),
                     true);

} // namespace

void AdZoneFixture::SetUp() {
    GameplayFixture::SetUp();
    auto doc = kestle::Json::parse(gameplayConfig());
    // The ad and skin tables are replaced whole, while the item table only gains or overwrites
    // rows 602 and 603 and keeps its others. The document has to be complete before loadConfig,
    // because it is passed on as text.
    doc["adv_db"] = kestle::Json::parse(kAdRows);
    doc["skin_template_db"] = kestle::Json::parse(kSkinRows);
    doc["item_db"]["602"] = {{"id", "602"}};
    doc["item_db"]["603"] = {{"id", "603"}};
    progress_test::loadConfig(doc.dump());
    startBagAndTimers();
    startGame();
    mgrGame::setUsingModeId(0);

    kestle::GameObject::create("Main")->addComponent<mgrAdv>();
    mgrAdv::advCnf[AdvType::video].deltaTime = 0;
    registerPanels();

    gameplay::setupPhysicsLayers();
    holeObj = kestle::GameObject::create("hole");
    holeObj->addComponent<playerHoleRealScript>();
    auto* check = kestle::GameObject::create("EatCheck", holeObj);
    check->setLayer(gameplay::kLayerHoleHitEatCheck);
    holeCheck = check->addComponent<kestle::SphereCollider>();
    auto* other = kestle::GameObject::create("crate");
    stranger = other->addComponent<kestle::SphereCollider>();
    // Delivers what set-up left on the message bus and clears the log, so a test sees only its own
    // messages.
    pump();
    log().clear();
}

void AdZoneFixture::TearDown() { GameplayFixture::TearDown(); }

void AdZoneFixture::registerPanels() {
    for (const char* name : {"PanelAddTime", "PanelLevelupCapacity", "PanelLevelupScale", "PanelLevelupSpeed",
                             "PanelPrize", "PanelDonutSingleTip"}) {
        std::string n = name;
        // The recorder keeps its own copy of the name but points back to this fixture, so it must
        // not be called once the fixture is gone.
        ProgressPanels::registerPanel(n, [this, n](std::any ctx) { opened.push_back({n, std::move(ctx)}); });
    }
}

size_t AdZoneFixture::openedCount(const std::string& name) const {
    return static_cast<size_t>(
        std::count_if(opened.begin(), opened.end(), [&](const Opened& o) { return o.name == name; }));
}

void AdZoneFixture::answerAd(const AdvUserData& request, int code) {
    SdkStruct::R_openAdvResult r;
    r.code = code;
    // The request travels back as JSON text, which tells the manager what is being answered.
    // Answering unlock_skin with "602" and code 1, for example, puts skin 602 in use.
    r.userData = request.toJsonText();
    mgrAdv::onAdvShowResult_V6(r);
}

void AdZoneFixture::pump() { QKEventDispatcher::Update(); }

} // namespace gameplay_test
