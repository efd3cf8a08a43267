// Mode 12's pay of a swallowed donut object: the price class from its eat type, the flag
// reported to the view, the fire and smoke rule (a bonfire then paper sets the hole on
// fire for 3 s, more paper restarts the 3 s, clearing the load puts both out), and the
// swallowed rabbits the view throws up at its end.
#include "MoneyFixture.h"

#include "gameplay/eat/DonutEatableObjectScript.h"
#include "gameplay/numbers/MoneyAddTextScript.h"

#include "platform/kestle/physics/RigidBody.h"

namespace {

using gameplay_test::MoneyFixture;
using progress_test::MessageLog;

constexpr const char* kFlagMsg = "DONUT_EATED_OBJECT_FLAG_UNIQUE_COUNT_CHANGED";

class DonutPay : public MoneyFixture {
protected:
    void SetUp() override {
        MoneyFixture::SetUp();
        hole = makeHole();
        fire = kestle::GameObject::create("donutFire", &hole->gameObject());
        smoke = kestle::GameObject::create("donutSmoke", &hole->gameObject());
        fire->setActive(false);
        smoke->setActive(false);
        hole->donutFireObject = kestle::Handle<kestle::GameObject>(fire);
        hole->donutSmokeObject = kestle::Handle<kestle::GameObject>(smoke);
        mgrGame::setUsingModeId(12);
        runFrames(1);
    }
    DonutEatableObjectScript* donut(int flag, int eatType = 1) {
        auto* o = kestle::GameObject::create("donut" + std::to_string(++made_));
        o->addComponent<kestle::RigidBody>()->setUseGravity(false);
        auto* d = o->addComponent<DonutEatableObjectScript>();
        d->flagUniqueId = flag;
        d->iEatType = eatType;
        d->bEated = true;
        o->setActive(false);
        return d;
    }
    void eat(EatableObjectScript* e) {
        QKEventDispatcher::DispatchEvent("MSG_OBJECT_EATED_SUCCESSED", e);
        pump();
    }
    void seconds(float s) {
        runFrames(static_cast<int>(s * 60.0f + 0.5f));
        pump();
    }
    playerHoleRealScript* hole = nullptr;
    kestle::GameObject* fire = nullptr;
    kestle::GameObject* smoke = nullptr;
    int made_ = 0;
};

TEST_F(DonutPay, PriceClassIsTheEatTypeInHundredsWithinOneToThree) {
    // Stage 1 prices: type 1 = 1, type 2 = 5, type 3 = 25.
    const struct {
        int eatType;
        const char* text;
    } cases[] = {{1, "+1"}, {100, "+1"}, {101, "+5"}, {200, "+5"}, {250, "+25"}, {300, "+25"}, {1000, "+25"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.eatType);
        const ItemMoney before = mgrGame::getPlayerItemMoney();
        MessageLog flags({kFlagMsg});
        eat(donut(7, c.eatType));
        pump();
        EXPECT_EQ(MoneyAddTextScript::formatMoneyText(mgrGame::subItemMoneyPrice(mgrGame::getPlayerItemMoney(), before)), c.text);
        EXPECT_EQ(shownText(), c.text);
        ASSERT_EQ(flags.count(kFlagMsg), 1u);
        EXPECT_EQ(std::any_cast<int>(flags.payloads[0]), 7);
        seconds(3.0f); // the text floats away and goes back to its pool
    }
}

TEST_F(DonutPay, AnObjectThatIsNoDonutObjectIsLoadedButNotPaidNorReported) {
    const ItemMoney before = mgrGame::getPlayerItemMoney();
    MessageLog flags({kFlagMsg});
    eat(swallowed(1));
    pump();
    EXPECT_EQ(hole->eatedObjectList.size(), 1u);
    EXPECT_EQ(mgrGame::getPlayerItemMoney(), before);
    EXPECT_EQ(flags.count(kFlagMsg), 0u);
}

TEST_F(DonutPay, BonfireThenPaperBurnsForThreeSecondsAndMorePaperRestartsThem) {
    eat(donut(3)); // paper without smoke: nothing
    EXPECT_FALSE(hole->bShowingFire);
    EXPECT_FALSE(hole->bShowingFireSmoke);

    eat(donut(5));
    EXPECT_TRUE(hole->bShowingFireSmoke);
    EXPECT_TRUE(smoke->activeSelf());
    EXPECT_FALSE(hole->bShowingFire);

    eat(donut(3));
    EXPECT_TRUE(hole->bShowingFire);
    EXPECT_TRUE(fire->activeSelf());
    seconds(2.5f);
    eat(donut(3)); // restarts the 3 s
    seconds(2.5f);
    EXPECT_TRUE(hole->bShowingFire);
    seconds(0.7f);
    EXPECT_FALSE(hole->bShowingFire);
    EXPECT_FALSE(fire->activeSelf());
    EXPECT_TRUE(hole->bShowingFireSmoke); // the smoke stays

    eat(donut(3));
    EXPECT_TRUE(hole->bShowingFire);
    hole->cleanEatedObjecgtList();
    EXPECT_FALSE(hole->bShowingFire);
    EXPECT_FALSE(hole->bShowingFireSmoke);
    EXPECT_FALSE(fire->activeSelf());
    EXPECT_FALSE(smoke->activeSelf());
    seconds(3.5f); // the stopped timer shows nothing again
    EXPECT_FALSE(fire->activeSelf());
}

TEST_F(DonutPay, SwallowedRabbitsAreTheFlagsTenToFifteenNewestFirst) {
    EXPECT_FALSE(hole->getRabbitEatedObjecgtList().has_value());
    eat(donut(1));
    eat(swallowed(1));
    ASSERT_TRUE(hole->getRabbitEatedObjecgtList().has_value());
    EXPECT_TRUE(hole->getRabbitEatedObjecgtList()->empty());
    auto* a = donut(10);
    auto* b = donut(15);
    auto* c = donut(16);
    auto* d = donut(12);
    for (auto* e : {a, b, c, d}) eat(e);
    const auto rabbits = hole->getRabbitEatedObjecgtList();
    ASSERT_TRUE(rabbits.has_value());
    EXPECT_EQ(*rabbits, (std::vector<DonutEatableObjectScript*>{d, b, a}));
}

} // namespace
