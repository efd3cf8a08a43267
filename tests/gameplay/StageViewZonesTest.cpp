// The ad zones and skin showcases of the common stage views as written by the stage
// tool: each view's zones are common-mode kinds nested from their templates, inside the
// view's walls and clear of the money machine, the letters, the showcases and each
// other; and in the first view that has a zone, the base stage's hole driving into it
// opens the zone's offer by name.
#include "AdZoneFixture.h"
#include "ViewAreas.h"

#include "gameplay/adzones/AdDonutTipArea.h"
#include "gameplay/adzones/AdOfferHitAreas.h"
#include "gameplay/eat/EatableActiveSet.h"
#include "gameplay/joystick/JoyStick.h"
#include "gameplay/money/MoneyMachineScript.h"
#include "gameplay/props/EatableNextScript.h"
#include "gameplay/showcase/AdSkinHolder.h"
#include "gameplay/showcase/AdSkinRandomHolder.h"
#include "gameplay/stage/stageBase.h"

#include "framework/config/cop_db.h"
#include "platform/kestle/Template.h"
#include "platform/kestle/physics/BoxCollider.h"

#include <map>
#include <optional>
#include <vector>

namespace {

using gameplay_test::AdZoneFixture;
using gameplay_test::Area;
using gameplay_test::areaOf;
using kestle::GameObject;

const bool kZonesStateReset = (hole::test::registerStateReset([] { EatableActiveSet::reset(); }), true);

constexpr int kCommonViews = 23;
const char* kZoneDir = "Assets/Game/res/adzones/";

// The offer each zone kind of the common mode opens.
const std::map<std::string, std::string> kCommonKinds = {
    {"AdCapacityHitArea", "PanelLevelupCapacity"},
    {"AdScaleHitArea", "PanelLevelupScale"},
    {"AdSpeedHitArea", "PanelLevelupSpeed"},
    {"AdPrizeHitArea", "PanelPrize"},
};

std::string viewName(int i) { return "common_stage" + std::to_string(i); }

// The zone nodes a view's file lists: node name to the template it nests.
std::map<std::string, std::string> zoneNodes(const kestle::Json& view) {
    std::map<std::string, std::string> out;
    for (const auto& child : view.value("children", kestle::Json::array()))
        if (child.value("name", "") == "adZones")
            for (const auto& z : child.value("children", kestle::Json::array()))
                out[z.value("name", "")] = z.value("template", "");
    return out;
}

class StageViewZones : public AdZoneFixture {
protected:
    std::shared_ptr<kestle::Template> view(int i) {
        std::string error;
        auto t = kestle::Template::load(stageBase::stageViewAddress(viewName(i)), &error);
        EXPECT_TRUE(t) << error;
        return t;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            step(0.02f);
            pump();
        }
    }
};

TEST_F(StageViewZones, CommonViewZonesAndShowcasesAreFromTheirTemplatesAndKeepClear) {
    int withZones = 0, withShowcases = 0;
    for (int i = 1; i <= kCommonViews; ++i) {
        SCOPED_TRACE(viewName(i));
        auto t = view(i);
        ASSERT_TRUE(t);
        const auto nodes = zoneNodes(t->document());
        auto* v = t->instantiate();
        ASSERT_TRUE(v);

        // Neither the add-time zone (the common mode has no clock) nor the donut tips.
        EXPECT_TRUE(v->getComponentsInChildren<AdAddTimeHitArea>(true).empty());
        EXPECT_TRUE(v->getComponentsInChildren<AdDonutTipHitArea>(true).empty());
        EXPECT_TRUE(v->getComponentsInChildren<AdDonutTipUpgradeArea>(true).empty());

        const float border = v->findInChildren("CurrLevelEndHolder")->transform().position().z;
        Area inside;
        inside.add({-border, 0, -border});
        inside.add({border, 0, border});
        std::vector<std::pair<std::string, Area>> keepClear;
        auto* machine = v->getComponentInChildren<MoneyMachineScript>(true);
        ASSERT_TRUE(machine);
        for (auto* box : machine->gameObject().getComponentsInChildren<kestle::BoxCollider>(true))
            keepClear.emplace_back("the money machine", areaOf(*box));
        for (auto* letter : v->getComponentsInChildren<EatableNextScript>(true))
            keepClear.emplace_back("the letter " + letter->gameObject().name(),
                                   areaOf(*letter->gameObject().getComponent<kestle::BoxCollider>()));

        // Skin showcases stand inside the walls, clear of the machine and the letters.
        std::vector<kestle::BoxCollider*> showcases;
        for (auto* s : v->getComponentsInChildren<AdSkinHolder>(true))
            showcases.push_back(s->gameObject().getComponent<kestle::BoxCollider>());
        for (auto* s : v->getComponentsInChildren<AdSkinRandomHolder>(true))
            showcases.push_back(s->gameObject().getComponent<kestle::BoxCollider>());
        withShowcases += showcases.empty() ? 0 : 1;
        for (auto* box : showcases) {
            ASSERT_TRUE(box && box->isTrigger());
            const Area a = areaOf(*box);
            EXPECT_TRUE(a.inside(border)) << box->gameObject().name();
            for (const auto& [what, other] : keepClear) EXPECT_FALSE(a.overlaps(other)) << what;
            keepClear.emplace_back(box->gameObject().name(), a);
        }

        auto zones = v->getComponentsInChildren<AdOfferHitArea>(true);
        EXPECT_EQ(zones.size(), nodes.size());
        withZones += zones.empty() ? 0 : 1;
        for (auto* zone : zones) {
            const std::string name = zone->gameObject().name();
            SCOPED_TRACE(name);
            const std::string kind = zone->rule().zoneName;
            EXPECT_TRUE(kCommonKinds.count(kind)) << kind;
            ASSERT_TRUE(nodes.count(name));
            EXPECT_EQ(nodes.at(name), kZoneDir + kind + ".prefab");
            auto* trigger = zone->gameObject().getComponent<kestle::BoxCollider>();
            ASSERT_TRUE(trigger && trigger->isTrigger());
            const Area a = areaOf(*trigger);
            EXPECT_TRUE(a.lo.x > inside.lo.x && a.lo.y > inside.lo.y && a.hi.x < inside.hi.x && a.hi.y < inside.hi.y);
            for (const auto& [what, other] : keepClear) EXPECT_FALSE(a.overlaps(other)) << what;
            keepClear.emplace_back(name, a);
        }
        kestle::destroyImmediate(v);
    }
    EXPECT_GT(withZones, 0);
    EXPECT_GT(withShowcases, 0);
}

TEST_F(StageViewZones, HoleDrivingIntoTheFirstPlacedZoneOpensItsOffer) {
    db::cop_db::b_show_hit_stage_prize_area = 1;
    runFrames(25, 1.0f); // past the prize zone's wait after start
    holeObj->setActive(false); // the base stage brings the real hole

    std::shared_ptr<kestle::Template> first;
    for (int i = 1; i <= kCommonViews && !first; ++i)
        if (auto t = view(i); t && !zoneNodes(t->document()).empty()) first = t;
    ASSERT_TRUE(first) << "no common view has an ad zone";

    std::string error;
    auto base = kestle::Template::load("Assets/Game/res/stage/stage01", &error);
    ASSERT_TRUE(base) << error;
    auto* stage = base->instantiate()->getComponent<stageBase>();
    ASSERT_TRUE(stage && stage->mainRole);
    auto* v = first->instantiate();
    stage->currStageViewObject = kestle::Handle<GameObject>(v);
    auto* zone = v->getComponentsInChildren<AdOfferHitArea>(true).front();
    const std::string kind = zone->rule().zoneName;
    ASSERT_TRUE(kCommonKinds.count(kind)) << kind;

    // Five units from the zone towards the view's middle, then straight in.
    const glm::vec3 at = zone->transform().position();
    const glm::vec3 in = glm::normalize(glm::vec3(at.x, 0, at.z));
    stage->mainRole->transform().setPosition(at - 5.0f * in);
    frames(5);
    EXPECT_TRUE(opened.empty());
    JoyStick::startDir({0, 0});
    JoyStick::moveDir({in.x * 40.0f, -in.z * 40.0f});
    frames(60);
    JoyStick::endDir();
    frames(2);

    ASSERT_EQ(opened.size(), 1u) << kind;
    EXPECT_EQ(opened[0].name, kCommonKinds.at(kind));
    EXPECT_FALSE(opened[0].context.has_value());
}

} // namespace
