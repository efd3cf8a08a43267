// The themed modes' stage views as written by the stage tool, checked against the real
// stage table: every row of these modes has a view that loads; the first hole (level-1
// scale, no scale level) can swallow enough of each view to reach its row's letters and
// next-view percentages, by the opening where objects fall and by the level test where
// the tornado or the cleaner takes them; the machines, zones, showcases and letters
// stand inside the walls and clear of each other; a view holds a skin showcase; and
// mode 30's views hold the egg and walkers that walk.
#include "AdZoneFixture.h"
#include "ViewAreas.h"

#include "gameplay/adzones/AdOfferHitArea.h"
#include "gameplay/eat/EatRules.h"
#include "gameplay/eat/EatableObjectScript.h"
#include "gameplay/money/MoneyMachineScript.h"
#include "gameplay/money/UpgradeMachineScript.h"
#include "gameplay/props/EatableNextScript.h"
#include "gameplay/showcase/AdSkinHolder.h"
#include "gameplay/showcase/AdSkinRandomHolder.h"
#include "gameplay/stage/GroundOpeningFollow.h"
#include "gameplay/stage/LevelViewScript.h"
#include "gameplay/stage/stageBase.h"

#include "platform/kestle/Application.h"
#include "platform/kestle/Animator.h"
#include "platform/kestle/Json.h"
#include "platform/kestle/Template.h"
#include "platform/kestle/physics/BoxCollider.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

namespace {

using gameplay_test::AdZoneFixture;
using gameplay_test::Area;
using gameplay_test::areaOf;
using kestle::GameObject;

// The modes that play on the common classes and get their views from the stage tool's
// series descriptions.
const std::set<int> kThemedModes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 23, 25, 27, 29, 30};

kestle::Json readConfig() {
    std::ifstream in(kestle::Application::assetsPath() + "/Game/cfg/allCfgDb.json");
    std::stringstream text;
    text << in.rdbuf();
    return kestle::Json::parse(text.str(), nullptr, false);
}

Area areaOfObject(const GameObject& o) {
    Area a;
    for (auto* box : o.getComponentsInChildren<kestle::BoxCollider>(true)) {
        const Area b = areaOf(*box);
        a.add({b.lo.x, 0, b.lo.y});
        a.add({b.hi.x, 0, b.hi.y});
    }
    return a;
}

struct Row {
    std::string id, view;
    int mode = 0;
    bool tornado = false;
    int wordPercent = 0, nextPercent = 0;
};

class ThemedStageViews : public AdZoneFixture {
protected:
    void SetUp() override {
        AdZoneFixture::SetUp();
        cfg = readConfig();
        ASSERT_TRUE(cfg.is_object());
        for (const auto& [id, r] : cfg.at("stage_view_db").items()) {
            if (!kThemedModes.count(r.at("mode").get<int>())) continue;
            rows.push_back({id, r.at("prefabName").get<std::string>(), r.at("mode").get<int>(), r.at("bTornado").get<bool>(),
                            r.at("showNextWordEatedPercent").get<int>(), r.at("showNextStageEatedPercent").get<int>()});
        }
    }
    GameObject* load(const std::string& view) {
        std::string error;
        auto t = kestle::Template::load(stageBase::stageViewAddress(view), &error);
        EXPECT_TRUE(t) << error;
        return t ? t->instantiate() : nullptr;
    }
    // The width of the ground opening of the first hole: the base stage's opening radius
    // at hole scale 1 times the level-1 scale.
    float firstOpening() {
        std::string error;
        auto base = kestle::Template::load("Assets/Game/res/stage/stage01", &error);
        EXPECT_TRUE(base) << error;
        if (!base) return 0;
        auto* stage = base->instantiate();
        auto* ground = stage->getComponentInChildren<GroundOpeningFollow>(true);
        const float r = ground ? ground->radius : 0.0f;
        kestle::destroyImmediate(stage);
        return 2.0f * r * cfg.at("hole_scale_db").at("1").at("scale").get<float>();
    }

    kestle::Json cfg;
    std::vector<Row> rows;
};

TEST_F(ThemedStageViews, EveryRowHasAViewTheFirstHoleCanPlayToItsPercentages) {
    ASSERT_GE(rows.size(), 74u);
    const float opening = firstOpening();
    ASSERT_GT(opening, 2.0f);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.view);
        auto* v = load(row.view);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->name(), row.view);
        auto* lv = v->getComponent<LevelViewScript>();
        ASSERT_TRUE(lv && lv->brigeObject && lv->mapBorderObject && lv->nextContainerObject);
        EXPECT_EQ(v->getComponentsInChildren<EatableNextScript>(true).size(), 4u);
        // The total the stage controller counts, and what the first hole takes of it.
        int total = 0, fits = 0;
        for (auto* e : v->getComponentsInChildren<EatableObjectScript>(true)) {
            if (e->bMainGameKey || e->bMainGamePrizeBox) continue;
            total += e->iEatType;
            const bool byLevel = row.tornado || row.mode == 7; // the tornado or the cleaner takes it
            auto* box = e->getComponent<kestle::BoxCollider>();
            ASSERT_TRUE(box) << e->gameObject().name();
            const bool fit = byLevel ? eat::tornadoNeedLevel(e->tornadoLevel, e->iEatType) <= 0
                                     : areaOf(*box).width() <= opening;
            if (fit) fits += e->iEatType;
        }
        ASSERT_GT(total, 0);
        const int need = std::max(row.wordPercent, row.nextPercent);
        EXPECT_GE(fits * 100, need * total) << fits << " of " << total;
        // Something in the view is left for a grown hole in the level-tested modes.
        if (row.tornado || row.mode == 7) { EXPECT_LT(fits, total); }
        kestle::destroyImmediate(v);
    }
}

TEST_F(ThemedStageViews, MachinesZonesShowcasesAndLettersStandInsideTheWallsApart) {
    for (const auto& row : rows) {
        SCOPED_TRACE(row.view);
        auto* v = load(row.view);
        ASSERT_TRUE(v);
        const float border = v->findInChildren("CurrLevelEndHolder")->transform().position().z;
        EXPECT_FLOAT_EQ(v->findInChildren("CurrLevelStartHolder")->transform().position().z, -border);
        std::vector<std::pair<std::string, Area>> parts;
        auto* money = v->getComponentInChildren<MoneyMachineScript>(true);
        auto* upgrade = v->getComponentInChildren<UpgradeMachineScript>(true);
        ASSERT_TRUE(money && upgrade);
        parts.emplace_back("the money machine", areaOfObject(money->gameObject()));
        parts.emplace_back("the upgrade machine", areaOfObject(upgrade->gameObject()));
        auto zones = v->getComponentsInChildren<AdOfferHitArea>(true);
        EXPECT_FALSE(zones.empty());
        for (auto* z : zones) parts.emplace_back("zone " + z->gameObject().name(), areaOfObject(z->gameObject()));
        auto holders = v->getComponentsInChildren<AdSkinHolder>(true);
        ASSERT_EQ(holders.size(), 1u);
        EXPECT_TRUE(cfg.at("skin_template_db").contains(std::to_string(holders[0]->skinId))) << holders[0]->skinId;
        parts.emplace_back("the showcase", areaOfObject(holders[0]->gameObject()));
        for (auto* r : v->getComponentsInChildren<AdSkinRandomHolder>(true))
            parts.emplace_back("the random showcase", areaOfObject(r->gameObject()));
        parts.emplace_back("the letters", areaOfObject(*v->getComponent<LevelViewScript>()->nextContainerObject));
        for (size_t i = 0; i < parts.size(); ++i) {
            EXPECT_TRUE(parts[i].second.inside(border)) << parts[i].first;
            for (size_t j = 0; j < i; ++j)
                EXPECT_FALSE(parts[i].second.overlaps(parts[j].second)) << parts[i].first << " / " << parts[j].first;
        }
        kestle::destroyImmediate(v);
    }
}

TEST_F(ThemedStageViews, SomeViewsHoldTheRandomShowcaseAndTheTornadoModeUsesATornadoSkin) {
    int random = 0;
    for (const auto& row : rows) {
        auto* v = load(row.view);
        ASSERT_TRUE(v);
        random += v->getComponentsInChildren<AdSkinRandomHolder>(true).empty() ? 0 : 1;
        const auto id = std::to_string(v->getComponentInChildren<AdSkinHolder>(true)->skinId);
        ASSERT_TRUE(cfg.at("skin_template_db").contains(id)) << row.view;
        const auto& skin = cfg.at("skin_template_db").at(id);
        const bool tornado = skin.at("bTornado").get<bool>(), cleaner = skin.at("bCleaner").get<bool>();
        // The tornado and cleaner modes show a skin of their own kind; the others one
        // their hole can wear (mode 30 shows its own skin).
        if (row.mode == 6) { EXPECT_TRUE(tornado) << row.view; }
        if (row.mode == 7) { EXPECT_TRUE(cleaner) << row.view; }
        if (row.mode != 6 && row.mode != 7 && row.mode != 30) { EXPECT_FALSE(tornado || cleaner) << row.view; }
        kestle::destroyImmediate(v);
    }
    EXPECT_GT(random, 0);
}

TEST_F(ThemedStageViews, ConcertViewsHoldOneEggAndWalkersThatStayInsideTheirWalk) {
    int seen = 0;
    for (const auto& row : rows) {
        if (row.mode != 30) continue;
        SCOPED_TRACE(row.view);
        ++seen;
        auto* v = load(row.view);
        ASSERT_TRUE(v);
        const float border = v->findInChildren("CurrLevelEndHolder")->transform().position().z;
        // The walk's random targets lie in x -32..33, z -10..50: the walls hold them.
        EXPECT_GT(border, 50.0f);
        int eggs = 0, walkers = 0;
        for (auto* e : v->getComponentsInChildren<EatableObjectScript>(true)) {
            eggs += e->bConcertEgg ? 1 : 0;
            if (!e->bConcertCanMove) continue;
            ++walkers;
            EXPECT_FALSE(e->bConcertEgg);
            EXPECT_GT(e->concertMoveSpeed, 0.0f);
            auto* anim = e->getComponentInChildren<kestle::Animator>(true);
            ASSERT_TRUE(anim) << e->gameObject().name();
        }
        EXPECT_EQ(eggs, 1);
        EXPECT_GE(walkers, 3);
        kestle::destroyImmediate(v);
    }
    EXPECT_GT(seen, 0);
}

} // namespace
