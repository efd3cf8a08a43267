// playerHoleRealScript: the message handlers, the full rule and the pay per mode of one
// swallowed object.
#include "gameplay/hole/playerHoleRealScript.h"

#include "gameplay/eat/DonutEatableObjectScript.h"
#include "gameplay/eat/EatableObjectScript.h"
#include "gameplay/money/StagePrice.h"
#include "gameplay/numbers/KilledEnemyAddTextScript.h"
#include "gameplay/numbers/WorldTexts.h"
#include "gameplay/stage/ModeIds.h"
#include "gameplay/stage/stageBase.h"

#include "progress/mgrGame.h"

#include "framework/config/db.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/mgrSound.h"
#include "framework/res/ResKestle.h"
#include "framework/res/mgrDownload.h"
#include "framework/timer/Timer.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/ParticleSystem.h"

#include <algorithm>
#include <any>
#include <cmath>

namespace {
constexpr const char* kPrizeBoxBurst = "Assets/Game/eff/235_bao_01";
// World y at which the floating texts appear; showText uses the given height in place of the
// hole's own y.
constexpr float kTextHeight = 1.3f;
constexpr float kUfoTextHeight = 2.0f;
// Above kTextHeight: a kill can put its reward text and this one at the same x and z, and the
// height keeps them apart.
constexpr float kKilledTextHeight = 2.0f;
constexpr int kBonfireFlag = 5; // swallowed: the hole smokes
constexpr int kPaperFlag = 3;   // swallowed while smoking: the hole burns
// Inclusive at both ends; getRabbitEatedObjecgtList picks donut objects by this range.
constexpr int kFirstRabbitFlag = 10, kLastRabbitFlag = 15;

// The price class of a donut object: its eat type in hundreds, rounded up, within 1..3.
int donutPriceType(int iEatType) {
    // The division is done in double so that ceil still sees the fraction: 100 gives 1, 101 gives
    // 1.01 and so 2, 250 gives 3. The clamp lifts 0 to 1 and holds 900 at 3.
    const int t = static_cast<int>(std::ceil(static_cast<double>(iEatType) / 100.0));
    return std::clamp(t, 1, 3);
}

// An unset or gone object is skipped, so the fire and smoke methods need no check of their own.
void setShown(const kestle::Handle<kestle::GameObject>& h, bool shown) {
    if (auto* o = h.get()) o->setActive(shown);
}

// Every "." as "_": the glyph set draws "_" as the decimal point.
std::string underscoreDots(std::string text) {
    std::replace(text.begin(), text.end(), '.', '_');
    return text;
}

// The unit of the stage price of a type (power texts of 24 and 26).
std::string priceUnitText(int iEatType) {
    // A type without a stage price yields an empty unit, and the power text then ends after its
    // number.
    auto price = money::stagePrice(iEatType);
    return price ? price->unit : std::string();
}

// A float in its shortest decimal form ("2", "2.5").
std::string shortFloat(float v) {
    char buf[64];
    // %g drops the trailing zeros std::to_string would keep for a float: 1.5 stays "1.5" and does
    // not become "1.500000". At most six significant digits are written.
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}
} // namespace

// Connects the messages to the handlers below, with this object as the listener. Only the swallow
// and the kill handler use the payload; the others ignore it.
void playerHoleRealScript::registerMessages() {
    using D = QKEventDispatcher;
    D::RegisterEvent("MSG_ENTER_MONEY_MACHINE_COLLIDER", this, [this](const std::any&) { onMsgEnterMoneyMachineCollider(); });
    D::RegisterEvent("MSG_OUT_MONEY_MACHINE_COLLIDER", this, [this](const std::any&) { onMsgOutMoneyMachineCollider(); });
    D::RegisterEvent("MSG_AD_DOUBLE_HOLE_CAPACITY", this, [this](const std::any&) { onMsgAdDoubleHoleCapacity(); });
    D::RegisterEvent("MSG_AD_INFINITE_HOLE_CAPACITY", this, [this](const std::any&) { onMsgAdInfiniteHoleCapacity(); });
    D::RegisterEvent("MSG_OBJECT_EATED_SUCCESSED", this, [this](const std::any& d) {
        // The pointer form of any_cast yields null on a type mismatch instead of throwing. The
        // match is exact: the sender has to store an EatableObjectScript*, since a pointer to a
        // derived class would not be recognised.
        auto* const* e = std::any_cast<EatableObjectScript*>(&d);
        if (!e || !*e || (*e)->isDestroyed()) return; // not a swallowable object: not handled
        onMsgObjectEatedSuccessed(**e);
    });
    D::RegisterEvent("MSG_ENEMY_OBJECT_EATED_SUCCESSED", this, [this](const std::any&) { onMsgEnemyObjectEatedSuccessed(); });
    D::RegisterEvent("MSG_PLAYER_KILL_ENEMY_HOLE", this, [this](const std::any& d) { onMsgPlayerKillEnemyHole(d); });
    D::RegisterEvent("MSG_BATTLE_GAME_REVIVE", this, [this](const std::any&) { onMsgBattleGameRevive(); });
}

// In these modes adaptHoleCapacity keeps the hole open whatever the load. The list is separate
// from the cases in payByMode, so a new mode has to be considered in both.
bool playerHoleRealScript::isNeverFullMode(int mode) {
    switch (mode) {
    case 11: case 12: case 13: case 14: case 15: case 18: case 19: case 20: case 22: case 24: case 26: case 28:
        return true;
    default:
        return false;
    }
}

// Derives the full state from the current load and capacity and lets changeHoleCapacityFullStatus
// move the doors. It has to run after the list has changed, because it reads the size at that
// moment.
void playerHoleRealScript::adaptHoleCapacity() {
    // The list's size as it stands: no scan per swallow, however long the load grows.
    const float count = static_cast<float>(eatedObjectList.size());
    // Reaching the capacity already counts as full: with a capacity of 20, 19 objects leave the
    // hole open and the 20th closes it.
    const bool full = !isNeverFullMode(mgrGame::usingModeId) && mgrGame::getHoleCapaticty() <= count;
    changeHoleCapacityFullStatus(full);
    adaptCleanBeibao();
}

// Full reset of the load: destroys the objects of both lists, empties the lists, zeroes the
// progress and puts out fire and smoke. onlyCleanEatedObjecgtList is the narrower variant that
// touches eatedObjectList alone.
void playerHoleRealScript::cleanEatedObjecgtList() {
    for (auto* list : {&fishBossEateObject, &eatedObjectList}) {
        for (const auto& h : *list)
            if (auto* e = h.get()) kestle::destroy(e->gameObjectPtr());
        list->clear();
    }
    currStageEatedCount = 0;
    hideFire();
    hideFireSmoke();
    adaptCleanBeibao();
}

// Tells two cases apart: nullopt means the hole holds nothing, an empty vector means it holds
// objects but no rabbits. The pointers are borrowed; the objects stay in the list.
std::optional<std::vector<DonutEatableObjectScript*>> playerHoleRealScript::getRabbitEatedObjecgtList() const {
    if (eatedObjectList.empty()) return std::nullopt;
    std::vector<DonutEatableObjectScript*> rabbits;
    // Walks backwards, so the rabbit swallowed last comes first. A gone handle gives null, which
    // dynamic_cast passes through and the test below skips.
    for (auto it = eatedObjectList.rbegin(); it != eatedObjectList.rend(); ++it) {
        auto* d = dynamic_cast<DonutEatableObjectScript*>(it->get());
        if (d && d->flagUniqueId >= kFirstRabbitFlag && d->flagUniqueId <= kLastRabbitFlag) rabbits.push_back(d);
    }
    return rabbits;
}

void playerHoleRealScript::showFireSmoke() {
    // payByMode reads this flag: paper sets the hole on fire only while it is true.
    bShowingFireSmoke = true;
    setShown(donutSmokeObject, true);
}

void playerHoleRealScript::hideFireSmoke() {
    bShowingFireSmoke = false;
    setShown(donutSmokeObject, false);
}

void playerHoleRealScript::showFire() {
    // Cancels the countdown of an earlier burn, which would otherwise put out the new fire too
    // soon.
    timerHideFire.stop();
    bShowingFire = true;
    setShown(donutFireObject, true);
}

// Runs both as the timer's callback and directly from cleanEatedObjecgtList, so it also stops a
// countdown still pending.
void playerHoleRealScript::hideFire() {
    timerHideFire.stop();
    timerHideFire = {};
    bShowingFire = false;
    setShown(donutFireObject, false);
}

void playerHoleRealScript::onMsgEnterMoneyMachineCollider() {
    // While this is set, the two ad handlers leave the full state alone, so a capacity change
    // cannot close the doors at the machine.
    bMoneyMachineHited = true;
    changeHoleCapacityFullStatus(false); // opens the doors when it was full
}

void playerHoleRealScript::onMsgOutMoneyMachineCollider() {
    bMoneyMachineHited = false;
    // Entering forced the state to not full, so it is worked out anew from what is left of the
    // load.
    adaptHoleCapacity();
}

void playerHoleRealScript::onMsgAdDoubleHoleCapacity() {
    // At the money machine nothing is done here; onMsgOutMoneyMachineCollider evaluates the new
    // capacity on leaving.
    if (!bMoneyMachineHited) adaptHoleCapacity();
}

void playerHoleRealScript::onMsgAdInfiniteHoleCapacity() {
    if (!bMoneyMachineHited) adaptHoleCapacity();
}

void playerHoleRealScript::onMsgBattleGameRevive() {
    mgrGame::upgradeHoleScaleLevel(true, 1);
    mgrGame::upgradeHoleScaleLevel(true, 1);
}

// Handles one swallowed object in a fixed order: special items first, then the load, the full
// state, the progress messages and last the pay. Keys and prize boxes return early, so they take
// no capacity, add no progress and earn nothing in payByMode.
void playerHoleRealScript::onMsgObjectEatedSuccessed(EatableObjectScript& e) {
    const int mode = mgrGame::usingModeId;
    if (mode != 18) mgrGame::playEatedSound();
    if (e.bMainGameKey) {
        mgrGame::addMainGameGotKeyCount(1);
        QKEventDispatcher::DispatchEvent("MSG_MAIN_GAME_KEY_EATED");
        return;
    }
    if (e.bMainGamePrizeBox) {
        swallowPrizeBox();
        return;
    }
    // The same handle goes into both lists. The removal methods take objects out of
    // eatedObjectList only, while fishBossEateObject keeps its entry for checkCurrStageMoney.
    kestle::Handle<EatableObjectScript> h(&e);
    eatedObjectList.push_back(h);
    fishBossEateObject.push_back(h);
    if (mode == 22) QKEventDispatcher::DispatchEvent("MSG_FISH_BOSS_ADDSOLDIER", e.iEatType);
    // Comes after the push so that the new object counts towards the capacity.
    adaptHoleCapacity();
    // Progress grows by the eat type, not by one per object: types 1 and 3 together add 4. The sum
    // has to be updated before the three messages below, which carry it or the percentage made
    // from it.
    currStageEatedCount += static_cast<float>(e.iEatType);
    QKEventDispatcher::DispatchEvent("REFRESH_EATED_OBJECT_PROGRESS", getEatedPercent());
    QKEventDispatcher::DispatchEvent("REFRESH_EATED_OBJECT_PROGRESS_COUNT", currStageEatedCount);
    QKEventDispatcher::DispatchEvent("DONUT_EATED_OBJECT_TOTAL_POINT_CHANGED", currStageEatedCount);
    payByMode(e);
}

// Marks the prize box as taken, schedules the skin refresh and shows the burst. The effect object
// is loaded on the first box and kept, so later boxes only replay its particle system.
void playerHoleRealScript::swallowPrizeBox() {
    mgrGame::bMainGameEatedPrizeBox = true;
    later(0.1f, [](playerHoleRealScript& h) { h.refreshUsingSkin(); });
    if (auto* eff = mainGameChangeSkinEffObj.get()) {
        if (eff->childCount() > 0)
            if (auto* ps = eff->child(0)->getComponent<kestle::ParticleSystem>()) ps->play();
        return;
    }
    // The load may finish after the hole is gone, so the callback holds a handle and checks it
    // instead of capturing this.
    kestle::Handle<playerHoleRealScript> self(this);
    mgrDownload::loadRes<res::TemplateAsset>(kPrizeBoxBurst, "", [self](std::shared_ptr<res::TemplateAsset> t) {
        auto* hole = self.get();
        if (!hole) return;
        if (!t || !t->get()) {
            kestle::Log::warning(std::string("playerHoleRealScript: ") + kPrizeBoxBurst + " did not load, not shown");
            return;
        }
        // Two boxes swallowed before the first load ends start two requests; without this test the
        // second would create another effect object.
        if (hole->mainGameChangeSkinEffObj) return; // an earlier request got there first
        if (auto* obj = t->instantiate(&hole->gameObject()))
            hole->mainGameChangeSkinEffObj = kestle::Handle<kestle::GameObject>(obj);
    });
}

void playerHoleRealScript::playSoundByEatType(int iEatType) {
    switch (iEatType) {
    case 1: mgrSound::playSoundById("10210"); break;
    case 2: mgrSound::playSoundById("10211"); break;
    case 3: mgrSound::playSoundById("10212"); break;
    default: break;
    }
}

// Plays a floating text over the hole, with its own template taking precedence over the stage's.
// Without a usable model only a warning is logged; the payment itself does not depend on the text.
void playerHoleRealScript::showText(const std::string& value, float height, bool powerIcon) {
    MoneyAddTextScript* text = nullptr;
    if (moneyAddTextObject) {
        text = world_texts::takeMoneyAddText(moneyAddTextObject);
    } else {
        // No template of its own: the stage controller's model (found once).
        if (!stageTextModel_)
            if (auto* stage = gameObject().getComponentInParent<stageBase>())
                stageTextModel_ = stage->moneyAddTextObject;
        text = world_texts::takeMoneyAddText(stageTextModel_.get());
    }
    if (!text) {
        kestle::Log::warning("playerHoleRealScript: no money text model, " + value + " not shown");
        return;
    }
    const glm::vec3 p = transform().position();
    world_texts::play(*text, {p.x, height, p.z + 0.3f}, value, powerIcon);
}

// Pays for one object according to the running mode. By the time it is called the object is
// already in the load and in the progress, so an early return here skips the reward but not the
// counting.
void playerHoleRealScript::payByMode(EatableObjectScript& e) {
    const int type = e.iEatType;
    switch (mgrGame::usingModeId) {
    case 11: case 13: case 14: case 15: case 20: case 22: case 30: {
        playSoundByEatType(type);
        auto price = money::sellPrice(type);
        // A type without a sell price ends here: its sound has played, but no money is added and
        // no text shown.
        if (!price) return;
        mgrGame::addPlayerMoney(*price);
        mgrGame::playGetMoneySound();
        showText(MoneyAddTextScript::formatMoneyText(*price), kTextHeight);
        return;
    }
    case gameplay::kDonutMode: {
        auto* donut = dynamic_cast<DonutEatableObjectScript*>(&e);
        if (!donut) {
            kestle::Log::warning("playerHoleRealScript: a swallowed object of mode 12 is no donut object, not paid");
            return;
        }
        // Donut eat types are finer than the price table, so sound and price use the class: 250 is
        // paid as type 3. The progress has already counted the full 250.
        const int t = donutPriceType(type);
        playSoundByEatType(t);
        // Not an early return: even without a price, the flag effects and the flag message below
        // still have to happen.
        if (auto price = money::sellPrice(t)) {
            mgrGame::addPlayerMoney(*price);
            mgrGame::playGetMoneySound();
            showText(MoneyAddTextScript::formatMoneyText(*price), kTextHeight);
        }
        if (donut->flagUniqueId == kBonfireFlag) {
            showFireSmoke();
        } else if (donut->flagUniqueId == kPaperFlag && bShowingFireSmoke) {
            // The order matters: showFire stops timerHideFire, so a timer started before it would
            // be cancelled at once and the fire would stay on.
            showFire();
            timerHideFire = Timer::callLater(kDonutFireSeconds, [this] { hideFire(); }, Timer::Owner(&gameObject()));
        }
        QKEventDispatcher::DispatchEvent("DONUT_EATED_OBJECT_FLAG_UNIQUE_COUNT_CHANGED", donut->flagUniqueId);
        return;
    }
    case 18:
        playSoundByEatType(type);
        // Experience comes from small men only, whereas the score rises for whatever is swallowed.
        // Mode 19 follows the same split.
        if (e.bSmallMan) mgrGame::addMode18Exp(type);
        mgrGame::addMode18Score(type);
        mgrGame::playGetMoneySound();
        showText(world_texts::countText(type), kTextHeight);
        return;
    case 19: {
        auto* ufo = UFOOwnSkinObject.get();
        if (!ufo || !ufo->activeSelf()) return; // the saucer is downed
        playSoundByEatType(type);
        if (e.bSmallMan) mgrGame::addMode19Exp(type);
        mgrGame::addMode19Score(type);
        mgrGame::addUFOEnergy(1);
        mgrGame::playGetMoneySound();
        showText(world_texts::countText(type), kUfoTextHeight);
        return;
    }
    case 24:
        playSoundByEatType(type);
        mgrGame::playGetMoneySound();
        // The text is built before addVerrinPower runs, so it shows the power as read before this
        // swallow is added. The replacement covers the whole text, unit included.
        showText(underscoreDots("+" + std::to_string(mgrGame::getVerrinPowerByType(type)) + priceUnitText(type)), kTextHeight);
        mgrGame::addVerrinPower(type);
        return;
    case 26: {
        playSoundByEatType(type);
        mgrGame::playGetMoneySound();
        auto row = db::hole_power_db(std::to_string(mgrGame::getHoleRealPowerLevel()));
        // Power of the current level times the eat type: 0.5 with type 3 gives 1.5, drawn as
        // "+1_5" and the unit. A level without a table row counts as 0.
        const float power = (row ? row->Power : 0.0f) * static_cast<float>(type);
        showText(underscoreDots("+" + shortFloat(power) + priceUnitText(type)), kTextHeight, true);
        return;
    }
    default:
        return; // the common mode sells its load at the money machine
    }
}

// Rewards a kill with twice the stage price of type 3. Reward and kill text are independent: a
// missing price still leaves the kill text, and a missing text model does not affect the money.
void playerHoleRealScript::onMsgPlayerKillEnemyHole(const std::any& killed) {
    if (auto price = money::stagePrice(3)) {
        const ItemMoney reward = money::doubled(*price);
        mgrGame::addPlayerMoney(reward); // the amount shown is the amount paid
        mgrGame::playGetMoneySound();
        showText(MoneyAddTextScript::formatMoneyText(reward), kTextHeight);
    }
    auto* text = KilledEnemyAddTextScript::take(KilledEnemyAddTextScript::modelOfKill(killed));
    if (!text) return;
    const glm::vec3 p = transform().position();
    world_texts::place(text->gameObject(), {p.x, kKilledTextHeight, p.z + 0.3f});
    text->showText();
}
