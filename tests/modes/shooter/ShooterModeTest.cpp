// The shooter mode: ring layout (no second target on top of the one at 0), the unit
// cap and the merge of the lowest pair, the shot gap and its auto-press cap, the bigger
// and faster upgrades, the pay of each hit and the kills that win the stage.
#include "ShooterFixture.h"

#include "modes/shooter/ShootableObjectScript.h"
#include "modes/shooter/ShooterBulletScript.h"
#include "modes/shooter/ShooterPlayerScript.h"

#include "gameplay/joystick/JoyStick.h"
#include "gameplay/numbers/CustomNumberScript.h"
#include "platform/kestle/physics/SphereCollider.h"
#include "progress/mItem.h"

#include <cmath>

namespace {

using kestle::GameObject;
using progress_test::MessageLog;
using shooter_test::ShooterFixture;
using Shooter = ShooterFixture;

struct RingCase {
    float gap, reserve;
    size_t count;
    float last;
};

TEST(ShooterRing, AnglesStopBeforeAFullTurnAndTheReserve) {
    const RingCase cases[] = {
        {40, 0, 9, 320},      // 360 would stand on the target at 0
        {40, 60, 8, 280},     // the monster takes 320
        {45, 90, 7, 270},     // 270 + 90 is exactly a turn
        {36, 0, 10, 324},
        {0.1f, 0, 3600, 359.9f}, // a float sum of 0.1 drifts; multiples do not
        {7.2f, 0, 50, 352.8f},
        {0, 0, 1, 0},         // no gap: one target, no endless loop
        {30, 400, 0, 0},      // a reserve beyond a turn leaves the ring empty
    };
    for (const auto& c : cases) {
        auto a = ShooterLevelViewScript::ringAngles(c.gap, c.reserve);
        ASSERT_EQ(a.size(), c.count) << "gap " << c.gap << " reserve " << c.reserve;
        if (!a.empty()) {
            EXPECT_FLOAT_EQ(a.front(), 0.0f);
            EXPECT_NEAR(a.back(), c.last, 1e-3f) << "gap " << c.gap;
        }
    }
}

TEST_F(Shooter, RingsPlaceTargetsMonsterAndDecorations) {
    auto* v = makeView();
    GameObject::create("ring0", v->rootShootableObject.get());
    v->circleTemplateObjectList = {kestle::Handle<GameObject>(targetTemplate("coin"))};
    v->circleTemplateObjectCoinCountList = {30};
    v->circleTemplateScaleList = {0.5f};
    v->circleDistanceList = {4};
    v->circleRotGapList = {40};
    v->monsterTemplateObject = kestle::Handle<GameObject>(targetTemplate("monster"));
    v->monsterCircleInfoList = {"0,60,2"};
    v->circleDecoTemplateObjectList = {kestle::Handle<GameObject>(targetTemplate("house")),
                                       kestle::Handle<GameObject>(targetTemplate("tree"))};
    v->circleDecoDistanceList = {8, 10};
    v->circleDecoCountList = {3, 5};
    v->circleDecoObjectCoinCountList = {100, 50};
    v->circleDecoTemplateScaleList = {1, 1};
    v->initStage();

    ASSERT_EQ(v->listScriptShooterableObject.size(), 8u);
    auto& last = v->listScriptShooterableObject.back()->transform();
    EXPECT_NEAR(last.localPosition().x, 4 * std::cos(glm::radians(280.0f)), 1e-4f);
    EXPECT_NEAR(last.localPosition().z, -4 * std::sin(glm::radians(280.0f)), 1e-4f);
    EXPECT_EQ(v->listScriptShooterableObject[0]->numberValue, 30);
    EXPECT_FLOAT_EQ(last.localScale().x, 0.5f);

    ASSERT_EQ(v->listScriptGenedDecoObject.size(), 1u + 3u + 5u);
    auto* monster = v->listScriptGenedDecoObject[0].get();
    EXPECT_EQ(monster->gameObject().parent()->name(), "ring0");
    EXPECT_NEAR(monster->transform().localPosition().x, 4 * std::cos(glm::radians(320.0f)), 1e-4f);
    EXPECT_FLOAT_EQ(monster->transform().localScale().x, 2.0f);
    EXPECT_EQ(monster->numberValue, 30);
    // The second decoration ring adds one kill, however many targets it holds.
    EXPECT_EQ(v->getNeedKillCount(), 1 + 3 + 1);

    // Within reach (6) numbers show; rebuilding replaces the targets instead of adding.
    v->initStage();
    EXPECT_EQ(v->listScriptShooterableObject.size(), 8u);
    EXPECT_EQ(v->listScriptGenedDecoObject.size(), 9u);
}

TEST_F(Shooter, UnitsCapAtSixteenAndMergeTheLowestPair) {
    auto* v = makeView(3);
    runFrames(1); // onBegin adds the first unit, counted as bought
    ASSERT_EQ(v->scriptShooterList.size(), 1u);
    EXPECT_EQ(v->_addedShooterCount, 1);
    EXPECT_EQ(v->getCanMergeShooterLv(), -1);

    while (v->canAddShooter()) QKEventDispatcher::DispatchEventImm(ShooterLevelViewScript::MSG_SHOOTER_ADD_UNIT, false);
    EXPECT_EQ(v->scriptShooterList.size(), 16u);
    EXPECT_EQ(v->_addedShooterCount, 16);
    QKEventDispatcher::DispatchEventImm(ShooterLevelViewScript::MSG_SHOOTER_ADD_UNIT, true); // paid by an ad: not counted
    EXPECT_EQ(v->_addedShooterCount, 16);

    // Units of levels 0, 0, 1, 1: the two level-0 units merge; level 2 (the top) never does.
    auto* w = makeView(3);
    runFrames(1);
    w->addShooter(0, false, true);
    w->addShooter(1, false, true);
    w->addShooter(1, false, true);
    EXPECT_EQ(w->getCanMergeShooterLv(), 0);
    QKEventDispatcher::DispatchEventImm(ShooterLevelViewScript::MSG_SHOOTER_MERGE_UNIT, false);
    std::vector<int> lv;
    for (auto& h : w->scriptShooterList) lv.push_back(h->_lv);
    EXPECT_EQ(lv, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(w->_mergeedShooterCount, 1);
    EXPECT_EQ(w->poolScriptShooterList.size(), 2u);
    w->mergeShooter(true); // 1,1,1 -> 1,2 (by ad: not counted)
    EXPECT_EQ(w->_mergeedShooterCount, 1);
    EXPECT_EQ(w->getCanMergeShooterLv(), -1);
    // A pooled unit of the level comes back before a new clone is made.
    const size_t children = w->rootShooterObject->childCount();
    w->addShooter(0, false, true);
    EXPECT_EQ(static_cast<size_t>(w->rootShooterObject->childCount()), children);

    // Two units stand opposite each other on the unit ring once the tween ends.
    auto* two = makeView(2);
    runFrames(1);
    two->addShooter(0, false, true);
    runFrames(20);
    EXPECT_NEAR(two->scriptShooterList[1]->transform().localPosition().x, -0.5f, 1e-4f);
}

TEST_F(Shooter, ShotGapFollowsSpeedLevelAndAutoPressCapsIt) {
    auto* v = makeView(1);
    runFrames(1);
    auto* unit = v->scriptShooterList[0].get();
    EXPECT_FLOAT_EQ(unit->shotGap(), 0.5f);

    // The first shot comes at once; the next waits for the gap.
    auto* b = unit->tryShootBullet(0.1f, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(unit->nextBulletLeftTime, 0.5f);
    EXPECT_EQ(unit->tryShootBullet(0.1f, nullptr), nullptr);
    EXPECT_FLOAT_EQ(unit->nextBulletLeftTime, 0.4f);

    // Holding the joystick caps the gap at 0.2 s at once, mid-gap too.
    JoyStick::activeDir = true;
    EXPECT_FLOAT_EQ(unit->shotGap(), 0.2f);
    unit->tryShootBullet(0.1f, nullptr);
    EXPECT_FLOAT_EQ(unit->nextBulletLeftTime, 0.1f);
    JoyStick::activeDir = false;

    // The auto-press buff running (item "708" taken) does the same.
    ASSERT_TRUE(mItem::Inst->subItem("708", 1, -1));
    EXPECT_FLOAT_EQ(unit->shotGap(), 0.2f);
    unit->nextBulletLeftTime = 0;
    unit->bShootRoleSeqCompleted = true;
    ASSERT_NE(unit->tryShootBullet(0.1f, nullptr), nullptr);
    EXPECT_FLOAT_EQ(unit->nextBulletLeftTime, 0.2f);
    // The bounce takes 0.05 s each way.
    runFrames(1, 0.05f);
    EXPECT_NEAR(unit->roleObj->transform().localScale().y, 1.2f, 1e-4f);
    runFrames(1, 0.05f);
    EXPECT_NEAR(unit->roleObj->transform().localScale().y, 1.0f, 1e-4f);
    // The next shot, once the bounce is over, bounces the same way.
    ASSERT_TRUE(unit->bShootRoleSeqCompleted);
    unit->nextBulletLeftTime = 0;
    ASSERT_NE(unit->tryShootBullet(0.1f, nullptr), nullptr);
    EXPECT_FALSE(unit->bShootRoleSeqCompleted);
    runFrames(1, 0.05f);
    EXPECT_NEAR(unit->roleObj->transform().localScale().y, 1.2f, 1e-4f);
    runFrames(1, 0.05f);
    EXPECT_NEAR(unit->roleObj->transform().localScale().y, 1.0f, 1e-4f);
    EXPECT_TRUE(unit->bShootRoleSeqCompleted);

    // A speed level below the cap keeps its own gap.
    mgrGame::upgradeShooFasterUnitLevel(true, 2);
    EXPECT_FLOAT_EQ(unit->shotGap(), 0.1f);
}

TEST_F(Shooter, RunningStageFiresRecyclesAndReusesBullets) {
    auto* v = makeView(1);
    runFrames(1);
    runFrames(10);
    EXPECT_TRUE(v->bulletScriptList.empty()); // nothing before the first touch
    mgrGame::bShootCoinStartedCurrStage = true;
    runFrames(1, 0.1f);
    ASSERT_EQ(v->bulletScriptList.size(), 1u);
    // At 3 per second a bullet leaves the reach of 6 after 2 s and is pooled, then reused.
    runFrames(40, 0.1f);
    EXPECT_FALSE(v->poolBulletScriptList.empty());
    const size_t made = v->bulletScriptList.size() + v->poolBulletScriptList.size();
    runFrames(50, 0.1f);
    EXPECT_EQ(v->bulletScriptList.size() + v->poolBulletScriptList.size(), made);
    kestle::Handle<ShooterLevelViewScript> h(v);
    kestle::destroy(&v->gameObject());
    runFrames(2);
    EXPECT_FALSE(h);
    EXPECT_FALSE(mgrGame::bShootCoinStartedCurrStage);
}

TEST_F(Shooter, BiggerUnitsScaleTheRingAndReachFurther) {
    auto* v = makeView(1);
    v->circleTemplateObjectList = {kestle::Handle<GameObject>(targetTemplate("coin"))};
    v->circleTemplateObjectCoinCountList = {30};
    v->circleDistanceList = {8};
    v->circleRotGapList = {90};
    runFrames(1);
    v->initStage();
    auto numberShown = [&] {
        return v->listScriptShooterableObject[0]->getComponentInChildren<CustomNumberScript>(true)->gameObject().activeSelf();
    };
    EXPECT_FALSE(numberShown()); // 8 is beyond the reach of 6
    mgrGame::upgradeShootBiggerUnitLevel(true, 1);
    QKEventDispatcher::Update(); // the level message arrives at the next pump
    runFrames(10);
    EXPECT_NEAR(v->rootShooterObject->transform().localScale().x, 1.5f, 1e-4f);
    EXPECT_NEAR(v->rootShootEffObject->transform().localScale().x, 1.5f, 1e-4f);
    EXPECT_TRUE(numberShown()); // within the new reach of 9
}

TEST_F(Shooter, EveryHitPaysOnceAndKillsWinTheStage) {
    auto* v = makeView(2);
    v->circleTemplateObjectList = {kestle::Handle<GameObject>(targetTemplate("coin"))};
    v->circleTemplateObjectCoinCountList = {15};
    v->circleDistanceList = {3};
    v->circleRotGapList = {180};
    v->circleDecoTemplateObjectList = {kestle::Handle<GameObject>(targetTemplate("house"))};
    v->circleDecoDistanceList = {5};
    v->circleDecoCountList = {2};
    v->circleDecoObjectCoinCountList = {20};
    runFrames(1);
    v->initStage();
    mgrGame::bShootCoinStartedCurrStage = true;
    MessageLog bus({ShooterLevelViewScript::MSG_SHOOTER_KILLED_MONST_PROGRESS_CHANGED, "GAME_STAGE_REFRESH"});
    const int stage = mgrGame::getCurrStageId();

    auto hit = [&](ShootableObjectScript* target, int lv) {
        auto* b = bulletAt(lv, target->transform().position());
        target->onContactBegin(*b->getComponent<kestle::SphereCollider>());
    };
    const auto onePay = *mgrGame::getItemMoneyPriceByStageAndShootDamge(mgrGame::getShowingStageId(0), 10);
    const ItemMoney before = mgrGame::getPlayerItemMoney();

    auto* coin = v->listScriptShooterableObject[0].get();
    hit(coin, 0); // 15 -> 5
    hit(coin, 0); // 5 -> -5: destroyed, and this hit pays too
    EXPECT_FALSE(coin->gameObject().activeSelf());
    EXPECT_EQ(coin->numberValue, -5);
    hit(coin, 0); // already used up: pays nothing
    const ItemMoney twoPays = mgrGame::addItemMoneyPrice(before, mgrGame::addItemMoneyPrice(onePay, onePay));
    EXPECT_FLOAT_EQ(mgrGame::getPlayerItemMoney().pirce, twoPays.pirce);
    EXPECT_EQ(mgrGame::getPlayerItemMoney().unit, twoPays.unit);
    EXPECT_EQ(v->needRemoveBulletScriptList.size(), 2u);
    EXPECT_EQ(bus.count(ShooterLevelViewScript::MSG_SHOOTER_KILLED_MONST_PROGRESS_CHANGED), 0u);

    // Ring targets do not count; the two houses do (a level-1 bullet does 20).
    ASSERT_EQ(v->getNeedKillCount(), 2);
    hit(v->listScriptGenedDecoObject[0].get(), 1);
    EXPECT_EQ(v->killedDecoUnitCount, 1);
    EXPECT_EQ(bus.count(ShooterLevelViewScript::MSG_SHOOTER_KILLED_MONST_PROGRESS_CHANGED), 1u);
    EXPECT_FALSE(v->bGameOver);
    hit(v->listScriptGenedDecoObject[1].get(), 1);
    EXPECT_EQ(v->killedDecoUnitCount, 2);
    EXPECT_TRUE(v->bGameOver);
    EXPECT_EQ(mgrGame::getCurrStageId(), stage + 1);
    EXPECT_TRUE(log().contains("stage " + std::to_string(stage) + " won"));
}

} // namespace
