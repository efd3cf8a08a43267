// The in-world offer zones' rule as a table (hole, switch, excluded modes, time since
// start, wall-clock cooldown, ad availability, no-ad modes, the offer each opens), the
// checks of the remote values they read, leaving and re-entering, and the donut tip
// zones with their bobbing.
#include "AdZoneFixture.h"

#include "gameplay/adzones/AdDonutTipArea.h"
#include "gameplay/adzones/AdOfferHitAreas.h"

#include "services/adv/mgrAdv.h"
#include "progress/ProgressPanels.h"
#include "progress/mgrGame.h"

#include "framework/config/cop_db.h"
#include "framework/utils/Tools.h"
#include "framework/view/Director.h"
#include "framework/view/PanelBase.h"
#include "platform/kestle/Time.h"
#include "platform/kestle/physics/SphereCollider.h"

#include <functional>
#include <memory>

namespace {

using gameplay_test::AdZoneFixture;
using kestle::GameObject;
using progress_test::MessageLog;

// Checks offer and donut zones by calling their contact handlers directly with the fixture's
// colliders, so no physics step is needed to enter one. After an entry the tests read what opened,
// the zone's entered flag and the mark its kind keeps in mgrGame. The table covers a single entry
// per row, and the separate tests cover sequences of entering, leaving and clock changes. Remote
// values and marks are static, so they are set before the entry that is meant to see them.
enum class Kind { AddTime, Capacity, Scale, Speed, Prize };

// Returns the base type so that the table can drive every kind through the same calls and reach
// its mark through rule(). Tests that need several zones at once pass their own names.
AdOfferHitArea* makeZone(Kind k, const std::string& name = "zone") {
    auto* o = GameObject::create(name);
    switch (k) {
    case Kind::AddTime: return o->addComponent<AdAddTimeHitArea>();
    case Kind::Capacity: return o->addComponent<AdCapacityHitArea>();
    case Kind::Scale: return o->addComponent<AdScaleHitArea>();
    case Kind::Speed: return o->addComponent<AdSpeedHitArea>();
    case Kind::Prize: return o->addComponent<AdPrizeHitArea>();
    }
    // Not reached for the five enumerators, each of which returns above; it only gives the
    // function a value on every path.
    return nullptr;
}

using cop = db::cop_db;

// One entry into one zone. The last two fields have defaults so that a row names them only when it
// differs, but a row that sets ranSeconds must also spell out byHole, as the 19 s row does.
struct ZoneCase {
    const char* what;
    Kind kind;
    int mode;
    // Run inside the test, not when the table is built. A mark such as ago(119) is therefore
    // counted from the clock at the time of the entry.
    std::function<void()> setup; // remote values, marks, ad manager
    const char* opens;           // nullptr: nothing opens
    // Tells early refusals from late ones: a wrong collider, a switch that is off or an excluded
    // mode leaves it false, while a cooldown, a refused ad or a no-ad mode leaves it true although
    // nothing opens.
    bool hited;                  // bHited after the entry
    // True expects the mark to equal the present second, false expects the value it had just
    // before the entry.
    bool markTaken;
    bool byHole = true;          // false: another collider enters
    // The default is past the 20 s a prize zone waits for, so that wait decides only the row that
    // sets 19.
    int ranSeconds = 25;         // seconds the app has run
};

// GoogleTest finds this by argument-dependent lookup and names the failing row by its text instead
// of dumping the struct's bytes.
void PrintTo(const ZoneCase& c, std::ostream* os) { *os << c.what; }

class OfferZoneTable : public AdZoneFixture, public ::testing::WithParamInterface<ZoneCase> {};

// Seconds before now, for marks.
int64_t ago(int64_t s) { return Tools::nowSecond() - s; }

// Rows on a limit come in pairs one second apart: 119 and 120 for capacity, 29 and 30 for prize.
// Both limits are inclusive, so an age equal to the cooldown opens the offer. Mode 14 stops add
// time, scale and speed but not capacity, and mode 26 stops capacity and prize but not speed.
const ZoneCase kCases[] = {
    {"capacity opens its offer", Kind::Capacity, 0, [] {}, "PanelLevelupCapacity", true, true},
    {"capacity entered by another collider", Kind::Capacity, 0, [] {}, nullptr, false, false, false},
    {"capacity switch off", Kind::Capacity, 0, [] { cop::b_show_hit_stage_levelup_area = 0; }, nullptr, false, false},
    {"capacity in mode 26", Kind::Capacity, 26, [] {}, nullptr, false, false},
    {"capacity in mode 14 (not a no-ad kind)", Kind::Capacity, 14, [] {}, "PanelLevelupCapacity", true, true},
    {"capacity 119 s after the mark", Kind::Capacity, 0, [] { mgrGame::lastHitStageAdCapacityAreaTime = ago(119); },
     nullptr, true, false},
    {"capacity 120 s after the mark", Kind::Capacity, 0, [] { mgrGame::lastHitStageAdCapacityAreaTime = ago(120); },
     "PanelLevelupCapacity", true, true},
    {"capacity ad point refused", Kind::Capacity, 0, [] { mgrAdv::advCnf[AdvType::video].enable = false; }, nullptr,
     true, false},
    {"capacity mark after now (clock set back)", Kind::Capacity, 0,
     [] { mgrGame::lastHitStageAdCapacityAreaTime = ago(-3600); }, "PanelLevelupCapacity", true, true},
    {"capacity negative remote cooldown uses 120", Kind::Capacity, 0,
     [] {
         // Used as it stands, -5 would let a mark 60 s old pass. The refusal shows that 120 took
         // its place, since 60 < 120.
         cop::cd_show_hit_stage_levelup_area = -5;
         mgrGame::lastHitStageAdCapacityAreaTime = ago(60);
     },
     nullptr, true, false},
    {"capacity remote cooldown 30", Kind::Capacity, 0,
     [] {
         // Same mark age as the row above but the opposite result: 60 >= 30, so a valid remote
         // cooldown does replace the 120.
         cop::cd_show_hit_stage_levelup_area = 30;
         mgrGame::lastHitStageAdCapacityAreaTime = ago(60);
     },
     "PanelLevelupCapacity", true, true},
    {"add time opens its offer", Kind::AddTime, 0, [] {}, "PanelAddTime", true, true},
    {"add time in mode 14 opens nothing, keeps the mark", Kind::AddTime, 14, [] {}, nullptr, true, false},
    {"add time in mode 28", Kind::AddTime, 28, [] {}, nullptr, false, false},
    {"add time switch off", Kind::AddTime, 0, [] { cop::b_show_hit_stage_add_time_area = 0; }, nullptr, false, false},
    {"scale opens its offer", Kind::Scale, 0, [] {}, "PanelLevelupScale", true, true},
    {"scale in mode 14", Kind::Scale, 14, [] {}, nullptr, true, false},
    {"scale in a listed mode", Kind::Scale, 3, [] { cop::do_not_show_ad = {3, 14}; }, nullptr, true, false},
    {"scale with an empty no-ad list", Kind::Scale, 14, [] { cop::do_not_show_ad = {}; }, "PanelLevelupScale", true,
     true},
    {"scale with a negative no-ad mode uses [14]", Kind::Scale, 14, [] { cop::do_not_show_ad = {-3}; }, nullptr, true,
     false},
    {"speed opens the speed offer", Kind::Speed, 0, [] {}, "PanelLevelupSpeed", true, true},
    {"speed in mode 26", Kind::Speed, 26, [] {}, "PanelLevelupSpeed", true, true},
    {"speed in mode 14 gives the mark back", Kind::Speed, 14, [] {}, nullptr, true, false},
    {"prize switch off by default", Kind::Prize, 0, [] {}, nullptr, false, false},
    {"prize opens after 20 s", Kind::Prize, 0, [] { cop::b_show_hit_stage_prize_area = 1; }, "PanelPrize", true, true},
    {"prize 19 s after start", Kind::Prize, 0, [] { cop::b_show_hit_stage_prize_area = 1; }, nullptr, true, false, true,
     19},
    {"prize 29 s after the mark", Kind::Prize, 0,
     [] {
         // The prize switch is off by default, so each prize row that is to get past it has to
         // turn it on.
         cop::b_show_hit_stage_prize_area = 1;
         mgrGame::lastHitStageAdPrizeAreaTime = ago(29);
     },
     nullptr, true, false},
    {"prize 30 s after the mark", Kind::Prize, 0,
     [] {
         cop::b_show_hit_stage_prize_area = 1;
         mgrGame::lastHitStageAdPrizeAreaTime = ago(30);
     },
     "PanelPrize", true, true},
    {"prize short remote list uses [30, 20]", Kind::Prize, 0,
     [] {
         cop::b_show_hit_stage_prize_area = 1;
         // If the single 5 were taken as the cooldown, a mark 10 s old would open the panel. It is
         // refused because the whole list gives way to [30, 20] and 10 < 30.
         cop::prize_dialog_time = {5};
         mgrGame::lastHitStageAdPrizeAreaTime = ago(10);
     },
     nullptr, true, false},
    {"prize negative remote value uses [30, 20]", Kind::Prize, 0,
     [] {
         cop::b_show_hit_stage_prize_area = 1;
         // One negative entry is enough to drop the list; the valid 0 beside it does not save it.
         cop::prize_dialog_time = {-1, 0};
         mgrGame::lastHitStageAdPrizeAreaTime = ago(10);
     },
     nullptr, true, false},
    {"prize remote [5, 0]", Kind::Prize, 0,
     [] {
         cop::b_show_hit_stage_prize_area = 1;
         // Zero is an accepted value, unlike a negative one, so this list is used: 10 >= 5 opens
         // the panel where the default 30 would not.
         cop::prize_dialog_time = {5, 0};
         mgrGame::lastHitStageAdPrizeAreaTime = ago(10);
     },
     "PanelPrize", true, true},
    {"prize in mode 26", Kind::Prize, 26, [] { cop::b_show_hit_stage_prize_area = 1; }, nullptr, false, false},
};

TEST_P(OfferZoneTable, OpensOnlyWhenEveryStepPasses) {
    const ZoneCase& c = GetParam();
    // Time since start passes before setup runs, so no frame comes between a row's mark and the
    // entry that is measured against it.
    runFrames(c.ranSeconds, 1.0f);
    mgrGame::usingModeId = c.mode;
    c.setup();
    auto* zone = makeZone(c.kind);
    // Read after setup, because a refused entry must keep the mark the row has set, not the
    // initial one.
    const int64_t markBefore = *zone->rule().mark;
    MessageLog msgs({AdOfferHitArea::MSG_FISH_BOSS_CAN_NOT_MOVE});

    zone->onContactBegin(c.byHole ? *holeCheck : *stranger);
    pump();

    if (c.opens) {
        // Fatal on failure, since the next lines index opened[0].
        ASSERT_EQ(opened.size(), 1u) << c.what;
        EXPECT_EQ(opened[0].name, c.opens) << c.what;
        // Offer panels get no context, while the donut zones below pass one.
        EXPECT_FALSE(opened[0].context.has_value()) << c.what;
    } else {
        EXPECT_TRUE(opened.empty()) << c.what;
    }
    EXPECT_EQ(zone->bHited, c.hited) << c.what;
    // Compared to the second. In the row whose mark lies an hour ahead, this also shows the mark
    // being pulled back to the present.
    if (c.markTaken) EXPECT_EQ(*zone->rule().mark, Tools::nowSecond()) << c.what;
    else EXPECT_EQ(*zone->rule().mark, markBefore) << c.what;
    // Only an add-time zone that really opens its offer may stop the hole. Other kinds, and a
    // refused add-time entry, must send nothing.
    const bool stops = c.kind == Kind::AddTime && c.opens;
    EXPECT_EQ(msgs.count(AdOfferHitArea::MSG_FISH_BOSS_CAN_NOT_MOVE), stops ? 1u : 0u) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, OfferZoneTable, ::testing::ValuesIn(kCases));

// Being part of the hole is not enough: the second collider hangs under the hole's object and is
// still refused for its layer. The mark staying 0 shows that neither contact started a cooldown.
TEST_F(AdZoneFixture, OfferZoneIgnoresCollidersThatAreNotTheHole) {
    auto* zone = makeZone(Kind::Capacity);
    zone->onContactBegin(*stranger);
    // A collider of the hole's object tree but not on the eat-check layer.
    auto* body = GameObject::create("body", holeObj)->addComponent<kestle::SphereCollider>();
    zone->onContactBegin(*body);
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(zone->bHited);
    EXPECT_EQ(mgrGame::lastHitStageAdCapacityAreaTime, 0);
}

TEST_F(AdZoneFixture, PrizeZoneWaitsTwentySecondsAfterStartWhateverItsMark) {
    cop::b_show_hit_stage_prize_area = 1;
    auto* zone = makeZone(Kind::Prize);
    // Frames of one second each, so this is 19 s of running time, one short of the wait.
    runFrames(19, 1.0f);
    zone->onContactBegin(*holeCheck);
    EXPECT_TRUE(opened.empty());
    runFrames(1, 1.0f);
    // The refused entry has already set bHited, so the hole leaves before it enters again. It took
    // no mark, so only the wait since start stood in the way.
    zone->onContactEnd(*holeCheck);
    zone->onContactBegin(*holeCheck);
    EXPECT_EQ(openedCount("PanelPrize"), 1u);
}

TEST_F(AdZoneFixture, MissingOfferPanelIsLoggedAndTakesNoMark) {
    // A null factory keeps the name known but leaves nothing to open. The mark and the stop
    // message have to depend on the panel having opened, or the player would be held still and put
    // on cooldown with no offer shown.
    ProgressPanels::registerPanel("PanelAddTime", nullptr);
    MessageLog msgs({AdOfferHitArea::MSG_FISH_BOSS_CAN_NOT_MOVE});
    auto* zone = makeZone(Kind::AddTime);
    zone->onContactBegin(*holeCheck);
    pump();
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(mgrGame::lastHitStageAdAddTimeAreaTime, 0);
    EXPECT_EQ(msgs.count(AdOfferHitArea::MSG_FISH_BOSS_CAN_NOT_MOVE), 0u); // the hole is not stopped
    EXPECT_TRUE(log().contains("PanelAddTime"));
}

TEST_F(AdZoneFixture, BadRemoteValuesAreLoggedOnce) {
    cop::b_show_hit_stage_prize_area = 1;
    cop::prize_dialog_time = {7};
    runFrames(25, 1.0f);
    auto* zone = makeZone(Kind::Prize);
    // Leaving first makes each pass a fresh entry; in the first pass the zone has not been entered
    // yet.
    for (int i = 0; i < 3; ++i) {
        zone->onContactEnd(*holeCheck);
        zone->onContactBegin(*holeCheck);
    }
    EXPECT_EQ(log().count("prize_dialog_time [7]"), 1u);
    // The first entry opens the panel and takes the mark; the other two fall within the default 30
    // s.
    EXPECT_EQ(openedCount("PanelPrize"), 1u);
}

TEST_F(AdZoneFixture, LeavingAndReEnteringWithinTheCooldownOpensNothing) {
    auto* zone = makeZone(Kind::Scale);
    zone->onContactBegin(*holeCheck);
    ASSERT_EQ(openedCount("PanelLevelupScale"), 1u);
    zone->onContactEnd(*holeCheck);
    EXPECT_FALSE(zone->bHited);

    // One second short of the 120 s cooldown.
    advance(119);
    zone->onContactBegin(*holeCheck);
    EXPECT_EQ(openedCount("PanelLevelupScale"), 1u);
    EXPECT_TRUE(zone->bHited);
    zone->onContactEnd(*holeCheck);

    // Another zone of the same kind, on another stage, shares the mark.
    auto* other = makeZone(Kind::Scale, "zone2");
    // This zone has never been entered, so its own state cannot refuse the hole; only the mark
    // shared by its kind can.
    other->onContactBegin(*holeCheck);
    EXPECT_EQ(openedCount("PanelLevelupScale"), 1u);
    // A zone of another kind keeps its own.
    makeZone(Kind::Capacity, "zone3")->onContactBegin(*holeCheck);
    EXPECT_EQ(openedCount("PanelLevelupCapacity"), 1u);

    // 119 + 1 = 120 s since the first offer. This opens only if the refused entries at 119 s left
    // the mark alone; had they renewed it, a single second would have passed.
    advance(1);
    zone->onContactBegin(*holeCheck);
    EXPECT_EQ(openedCount("PanelLevelupScale"), 2u);
}

TEST_F(AdZoneFixture, ClockSetBackDoesNotBlockTheZone) {
    auto* zone = makeZone(Kind::Capacity);
    zone->onContactBegin(*holeCheck);
    ASSERT_EQ(opened.size(), 1u);
    zone->onContactEnd(*holeCheck);
    // The mark now lies 86400 s ahead of the clock. Treated as a plain elapsed time it would be
    // negative, and the zone would stay shut for a day and two minutes.
    advance(-24 * 3600); // the player sets the phone's clock back a day
    zone->onContactBegin(*holeCheck);
    EXPECT_EQ(opened.size(), 2u);
    // The new mark is the clock's new time, so the cooldown holds again from here.
    zone->onContactEnd(*holeCheck);
    // 60 s after the second mark, which is within the 120 s.
    advance(60);
    zone->onContactBegin(*holeCheck);
    EXPECT_EQ(opened.size(), 2u);
}

// --- donut tip zones --------------------------------------------------------------------

TEST_F(AdZoneFixture, DonutTipZoneShowsItsTipOnceAndHides) {
    auto* o = GameObject::create("tip");
    auto* zone = o->addComponent<AdDonutTipHitArea>();
    zone->tipIndex = 3;
    zone->onContactBegin(*stranger);
    EXPECT_TRUE(opened.empty());
    zone->onContactBegin(*holeCheck);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].name, "PanelDonutSingleTip");
    // The cast throws if the zone passed no context or one of another type, which fails the test.
    auto ctx = std::any_cast<PanelDonutSingleTipContext>(opened[0].context);
    EXPECT_TRUE(ctx.bSingle);
    EXPECT_EQ(ctx.index, 3);
    EXPECT_FALSE(o->activeSelf());
}

// Two entries without a leave between them both open the list, so this zone keeps neither an
// entered flag nor a cooldown that would refuse the second.
TEST_F(AdZoneFixture, DonutUpgradeZoneOpensTheTipListEveryTime) {
    auto* o = GameObject::create("tips");
    auto* zone = o->addComponent<AdDonutTipUpgradeArea>();
    zone->onContactBegin(*holeCheck);
    zone->onContactBegin(*holeCheck);
    ASSERT_EQ(opened.size(), 2u);
    auto ctx = std::any_cast<PanelDonutSingleTipContext>(opened[1].context);
    EXPECT_FALSE(ctx.bSingle);
    EXPECT_EQ(ctx.index, 0);
    EXPECT_TRUE(o->activeSelf());
}

// Stands for the open tip panel: only its source name is looked at.
class OpenTipPanel : public PanelBase {
public:
    std::string PANEL_NAME() override { return "PanelDonutSingleTip"; }
    std::string getSourceName() override { return "ui://donut/PanelDonutSingleTip"; }
};

TEST_F(AdZoneFixture, DonutTipZoneEnteredWhileATipIsOpenStaysForALaterEntry) {
    auto* o = GameObject::create("tip");
    auto* zone = o->addComponent<AdDonutTipHitArea>();
    auto panel = std::make_shared<OpenTipPanel>();
    // Put straight into the Director, so it does not show up in opened and the count there stays
    // the zone's own.
    Director::addPanel(panel);
    zone->onContactBegin(*holeCheck);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(o->activeSelf());
    Director::removePanel(panel);
    // Works without a leave in between: the refused entry must leave nothing behind that blocks
    // this one.
    zone->onContactBegin(*holeCheck);
    EXPECT_EQ(openedCount("PanelDonutSingleTip"), 1u);
    EXPECT_FALSE(o->activeSelf());
    // The Director's panels are static and would otherwise reach into the next test.
    Director::reset();
}

TEST_F(AdZoneFixture, DonutTipZoneWithoutItsPanelStaysActive) {
    // The zone may hide only after its panel has opened, otherwise the tip would be lost unseen.
    ProgressPanels::registerPanel("PanelDonutSingleTip", nullptr);
    auto* o = GameObject::create("tip");
    o->addComponent<AdDonutTipHitArea>()->onContactBegin(*holeCheck);
    EXPECT_TRUE(o->activeSelf());
}

TEST_F(AdZoneFixture, DonutTipZoneBobsUntilDestroyed) {
    auto* o = GameObject::create("tip");
    // A start height other than 0 shows that the bobbing is relative to where the object stands: 1
    // to 1.4, then between 0.6 and 1.4.
    o->transform().setLocalPosition({2, 1, 0});
    auto* zone = o->addComponent<AdDonutTipUpgradeArea>();
    runFrames(1);
    runFrames(48); // 0.8 s: risen by 0.4
    EXPECT_NEAR(o->transform().localPosition().y, 1.4f, 0.03f);
    runFrames(48); // down 0.8
    EXPECT_NEAR(o->transform().localPosition().y, 0.6f, 0.03f);
    runFrames(48); // up 0.8
    EXPECT_NEAR(o->transform().localPosition().y, 1.4f, 0.03f);
    // 96 frames are 1.6 s, one way down and one way up, so the height comes back to 1.4.
    runFrames(96); // a whole further pass
    EXPECT_NEAR(o->transform().localPosition().y, 1.4f, 0.05f);
    ASSERT_TRUE(zone->seq);
    // Copied out because the zone goes away with its object and must not be read after the
    // destroy.
    auto seq = zone->seq;
    kestle::destroy(o);
    runFrames(1);
    EXPECT_TRUE(seq->isKilled());
}

} // namespace
