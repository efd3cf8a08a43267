/*
 * Turns the hole's load into bills, at most one object a frame. The contact callbacks record
 * whether the hole is present; onFrame polls that flag and calls takeOne, whose jump tween ends in
 * onObjectArrived, which calls createMoney and then destroys the object. createMoney claims an
 * entry of listMoney, which stays taken until the bill calls moneyDestroy. Tweens run on over many
 * frames, so their callbacks hold handles and check them again before use. Leaving after a take
 * leads to tryPayoutOffer, whose clock is shared by all machines in the process.
 */
#include "gameplay/money/MoneyMachineScript.h"

#include "gameplay/ObjectHelpers.h"
#include "gameplay/eat/EatableObjectScript.h"
#include "gameplay/hole/playerHoleRealScript.h"
#include "gameplay/hole/playerHoleScript.h"
#include "gameplay/money/MoneyScript.h"
#include "gameplay/money/StagePrice.h"
#include "gameplay/numbers/WorldTexts.h"
#include "gameplay/props/CleanerBeibaoHolderScript.h"
#include "gameplay/stage/ModeIds.h"
#include "gameplay/stage/stageBase.h"

#include "progress/ProgressPanels.h"
#include "progress/mgrGame.h"

#include "framework/config/cop_db.h"
#include "framework/const/POOL_KEY_TYPE.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/pool/Pool.h"
#include "framework/utils/Tools.h"
#include "framework/utils/Tools3D.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/ParticleSystem.h"
#include "platform/kestle/Time.h"
#include "platform/kestle/TrailRenderer.h"
#include "platform/kestle/physics/BoxCollider.h"
#include "platform/kestle/physics/RigidBody.h"
#include "platform/tween/TransformTweens.h"

#include <algorithm>

// Fields are registered by string, so renaming a member does not rename its key. stageRef is not
// among them and has to be set from code.
KESTLE_COMPONENT(MoneyMachineScript) {
    c.field("intervalGetFromRole", &MoneyMachineScript::intervalGetFromRole);
    c.field("countZ", &MoneyMachineScript::countZ);
    c.field("countHorizital", &MoneyMachineScript::countHorizital);
    c.field("arrow1Obj", &MoneyMachineScript::arrow1Obj);
    c.field("arrow2Obj", &MoneyMachineScript::arrow2Obj);
    c.field("eatObjectBumbHolder", &MoneyMachineScript::eatObjectBumbHolder);
}

namespace {
// Floor of the take interval. isTakeDue waits half of it, 0.008 s, which is shorter than a frame
// at 60 frames a second.
constexpr float kMinInterval = 0.016f;
constexpr float kIntervalStep = 0.05f;

// s x r x 0.5 on each axis, r in [0, 1] and s a fair random sign, drawn per axis.
glm::vec3 jitter() {
    // A draw of 0.6 with a negative sign gives -0.3, so each axis stays within -0.5 to 0.5.
    auto one = [] { return (Tools::random(0, 1) == 0 ? -1.0f : 1.0f) * Tools::random() * 0.5f; };
    const float x = one(), y = one(), z = one();
    return {x, y, z};
}

// The process's monotonic mark of the last payout offer, with the wall-clock second
// it was stamped at (so a stamp made elsewhere is noticed).
struct OfferClock {
    // False until this process has stamped an offer; until then the wall clock alone decides.
    bool valid = false;
    int64_t wallStamp = 0;
    double realStamp = 0;
};
// One clock for the whole process: it outlives a single machine, so the wait carries over from one
// stage view to the next.
OfferClock& offerClock() {
    static OfferClock c;
    return c;
}

using gameplay::isHole;
} // namespace

kestle::GameObject* MoneyMachineScript::parentObject() const { return gameObject().parent(); }

void MoneyMachineScript::onBegin() {
    // Copied here because the registered field may hold something other than the 0.4 default.
    currIntervalGetFromRole = intervalGetFromRole;
    if (auto* parent = parentObject()) {
        auto& pt = parent->transform();
        // Stores a named child's position in the parent's frame, the frame in which bills are
        // later moved. A missing child is logged and leaves `out` at its zero default, so bills
        // would then start or land at the parent's origin.
        auto local = [&pt](const char* name, glm::vec3& out) {
            auto* t = Tools3D::findChild(&pt, name);
            if (!t) {
                kestle::Log::error(std::string("MoneyMachineScript: no ") + name + " under " + pt.gameObject().name());
                return;
            }
            out = pt.inverseTransformPoint(t->position());
        };
        local("AnimPoint0", lpMoneyBegin);
        local("AnimPoint1", lpMoneyEnd);
        local("GridStartPoint", lpMoneySortBegin);
        if (auto* glass = Tools3D::findChild(&pt, "Glass")) glass_ = kestle::Handle<kestle::GameObject>(&glass->gameObject());
        else kestle::Log::error("MoneyMachineScript: no Glass under " + parent->name());
    } else {
        kestle::Log::error("MoneyMachineScript: the machine " + name() + " has no parent");
    }
    // Shrinks to 0.7 and grows back to 1.0 in one second. The targets are absolute, so the arrow
    // ends each round at scale 1 whatever it began with.
    if (auto* a1 = arrow1Obj.get()) {
        auto& t = a1->transform();
        auto seq = tween::sequence();
        seq->append(tween::scale(t, 0.7f, 0.5f))->append(tween::scale(t, 1.0f, 0.5f));
        seq->setTarget(kestle::Handle<kestle::Object>(&t));
        seq->setLoops(-1);
        listTmpSeq.push_back(seq);
    }
    if (auto* a2 = arrow2Obj.get()) {
        auto& t = a2->transform();
        auto by = [&t](float dx, float d) {
            return tween::localMove(t, {dx, 0, 0}, d)->setRelative()->setEase(tween::Ease::Linear);
        };
        auto seq = tween::sequence();
        // The moves are relative and add up to zero (0.0016 - 0.0032 + 0.0016), so endless looping
        // does not drift. The middle leg is twice as long in both distance and time, which keeps
        // the speed constant.
        seq->append(by(0.0016f, 0.3f))->append(by(-0.0032f, 0.6f))->append(by(0.0016f, 0.3f));
        seq->setTarget(kestle::Handle<kestle::Object>(&t));
        seq->setLoops(-1);
        listTmpSeq.push_back(seq);
    }
}

// The arrow loops never end by themselves, so they are killed here. Object jumps are not in this
// list; their callback finds the machine's handle empty and cleans up on its own.
void MoneyMachineScript::onRemoved() {
    for (auto& s : listTmpSeq)
        if (s) s->kill();
    listTmpSeq.clear();
}

void MoneyMachineScript::onContactBegin(kestle::Collider& other) {
    if (!isHole(other)) return;
    kestle::Log::info("MoneyMachineScript roleEnter");
    bHitRole = true;
    QKEventDispatcher::DispatchEvent("MSG_ENTER_MONEY_MACHINE_COLLIDER");
}

void MoneyMachineScript::onContactEnd(kestle::Collider& other) {
    if (!isHole(other)) return;
    kestle::Log::info("MoneyMachineScript roleOut");
    bHitRole = false;
    // An offer needs at least one object taken during this visit; driving through with an empty
    // load triggers none. The flag is cleared even when the offer is refused, so the next visit
    // starts afresh.
    if (bPopItem) {
        tryPayoutOffer();
        bPopItem = false;
    }
    QKEventDispatcher::DispatchEvent("MSG_OUT_MONEY_MACHINE_COLLIDER");
}

void MoneyMachineScript::onFrame() {
    auto* stage = stageRef.get();
    if (!stage || stage->isPaused()) return;
    // While the hole is away the interval returns to its full length, so each new visit starts
    // slowly again.
    if (!bHitRole) {
        currIntervalGetFromRole = intervalGetFromRole;
        return;
    }
    if (!isTakeDue(kestle::Time::time())) return;
    takeOne();
}

// Takes one object out of the load and sends it flying. Relies on onFrame having checked stageRef.
// With nothing left to take it returns before touching the timer or the interval, so the next
// frame tries again.
void MoneyMachineScript::takeOne() {
    auto* stage = stageRef.get();
    EatableObjectScript* e = stage->tryRemoveOneEatedObject();
    if (!e) return;
    bPopItem = true;
    // From 0.4 the interval goes to 0.35, 0.30 and so on; the eighth take would reach 0 and is
    // held at 0.016 instead. From then on an object can leave on every frame.
    currIntervalGetFromRole = std::max(currIntervalGetFromRole - kIntervalStep, kMinInterval);
    lastGetFromRoleTime = kestle::Time::time();

    glm::vec3 start{0.0f};
    if (auto* root = stage->mainRoleScript.get()) start = root->getMoneyMachineBeginWp();
    // In cleaner mode objects leave from the pack on the hole, if an active search finds one;
    // otherwise the start chosen above stands.
    if (mgrGame::usingModeId == gameplay::kCleanerMode)
        if (auto* hole = stage->holeReal())
            if (auto* pack = hole->gameObject().getComponentInChildren<CleanerBeibaoHolderScript>(false))
                start = pack->transform().position();
    // Without a "Glass" child the objects fly to the machine's own position.
    const glm::vec3 target = glass_ ? glass_->transform().position() : transform().position();

    auto& obj = e->gameObject();
    obj.setActive(true);
    // Flown by the tween, not by the physics.
    if (auto* body = obj.getComponent<kestle::RigidBody>()) {
        body->setIsKinematic(true);
        body->setUseGravity(false);
    }
    auto& t = obj.transform();
    t.setPosition(start + jitter());
    t.setLocalScale(t.localScale() * 0.5f);

    kestle::Handle<kestle::GameObject> particle;
    if (auto* p = stage->getMoneyFlyParticleObject()) {
        // Drops trail points left from earlier use, which would otherwise be drawn along with the
        // new flight.
        if (auto* trail = p->getComponentInChildren<kestle::TrailRenderer>(true)) trail->clear();
        // As a child at local zero, the effect follows the object through its jump without a tween
        // of its own.
        p->setParent(&obj, false);
        p->transform().setLocalPosition({0, 0, 0});
        p->setActive(true);
        particle = kestle::Handle<kestle::GameObject>(p);
    }
    // Handles, not raw pointers: the jump lasts 0.8 s, and the machine, the object or the effect
    // may be destroyed meanwhile.
    kestle::Handle<MoneyMachineScript> self(this);
    kestle::Handle<EatableObjectScript> eh(e);
    auto jump = tween::jump(t, target + jitter(), 4, 1, 0.8f);
    jump->setTarget(kestle::Handle<kestle::Object>(&t));
    jump->onComplete([self, eh, particle] {
        if (auto* m = self.get()) m->onObjectArrived(eh, particle);
        else if (auto* gone = eh.get()) kestle::destroy(gone->gameObjectPtr()); // the machine went first
    });
}

// End of a jump: shows the colour effect, gives the flying effect back, prints the bill and
// destroys the object. Each handle may have gone empty, and without the object no bill is printed.
void MoneyMachineScript::onObjectArrived(kestle::Handle<EatableObjectScript> eh, kestle::Handle<kestle::GameObject> particle) {
    auto* stage = stageRef.get();
    auto* e = eh.get();
    if (stage) {
        if (auto* fx = stage->colorEffectObject.get(); fx && eatObjectBumbHolder)
            fx->transform().setPosition(eatObjectBumbHolder->transform().position());
        if (e) {
            // Counts bills of this colour still on their way. createMoney lowers the count when
            // the bill lands, under the same text key, so colour 3 is "3" in both places.
            ++stage->moneyEffectToRefCountDict[std::to_string(e->colorType)];
            stage->adaptMoneyEffect();
        }
        // Must come before the object is destroyed below, because takeOne made the effect its
        // child.
        stage->putbackMoneyFlyParticle(particle.get());
    } else if (auto* p = particle.get()) {
        kestle::destroy(p);
    }
    if (!e) return;
    createMoney(e->iEatType, e->colorType);
    // Sold: the object is done with, so it goes (not kept hidden for the rest of the run).
    kestle::destroy(e->gameObjectPtr());
}

// Finds a slot but does not reserve it: until the caller stores a bill there, a second call
// returns the same index. With 25 slots all taken it returns 25 and the list grows to 50. The list
// never shrinks, so the index a bill keeps stays valid.
int MoneyMachineScript::takeFreeSlot() {
    for (size_t i = 0; i < listMoney.size(); ++i)
        if (!listMoney[i]) return static_cast<int>(i);
    const int first = static_cast<int>(listMoney.size());
    listMoney.resize(listMoney.size() + kLayerSlots);
    return first;
}

glm::vec3 MoneyMachineScript::slotPosition(int slot) const {
    // Guards the modulo and division below against a countZ of zero or less.
    const int z = std::max(countZ, 1);
    // With countZ 5, slot 32 is layer 1 and place 7 in it, so column 2 and row 1: x is 0.015 below
    // the grid start, y equals it and z is 0.01 above it.
    const int layer = slot / kLayerSlots;
    const int b = slot % kLayerSlots;
    const int column = b % z;
    const int row = b / z;
    return {lpMoneySortBegin.x - 0.005f - 0.005f * static_cast<float>(column),
            lpMoneySortBegin.y - 0.002f + 0.002f * static_cast<float>(layer),
            lpMoneySortBegin.z + 0.01f * static_cast<float>(row)};
}

// Clears the list entry only; the bill itself is left to its caller. The range check also covers a
// bill whose moneyIdx is still -1. A freed low slot is the first to be refilled, even when higher
// layers are in use.
void MoneyMachineScript::moneyDestroy(int index) {
    if (index < 0 || index >= static_cast<int>(listMoney.size())) return;
    if (!listMoney[index]) return;
    listMoney[index] = {};
}

MoneyScript* MoneyMachineScript::createMoney(int iEatType, int colorType) {
    auto* stage = stageRef.get();
    auto* parent = parentObject();
    if (!stage || !parent) return nullptr;
    mgrGame::playDropSound();
    // Nothing is stored in the slot until the bill exists, so the early return below leaves it
    // free.
    const int slot = takeFreeSlot();
    MoneyAddTextScript* text = world_texts::takeMoneyAddText(stage->moneyAddTextObject.get());

    kestle::GameObject* bill = nullptr;
    if (auto pooled = Pool::Inst().getByKey<kestle::GameObject>(POOL_KEY_TYPE::Money)) {
        bill = pooled.get();
        // The old script still has its hit and paid flags set. Removing it at once leaves the bill
        // with only the new script added below, whose flags start clear.
        if (auto* old = bill->getComponent<MoneyScript>()) kestle::destroyImmediate(old);
    } else if (auto* model = stage->moneyObject.get()) {
        bill = kestle::instantiate(*model, nullptr, false);
        if (auto* old = bill->getComponent<MoneyScript>()) kestle::destroyImmediate(old);
        static bool warned = false;
        if (!warned && (!bill->getComponent<kestle::RigidBody>() || !bill->getComponent<kestle::BoxCollider>())) {
            warned = true;
            kestle::Log::warning("MoneyMachineScript: the bill model " + model->name() +
                                 " has no RigidBody or BoxCollider, its bills cannot be collected"
                                 " (the bill template is Assets/Game/res/Money)");
        }
    }
    if (!bill) {
        kestle::Log::error("MoneyMachineScript: the stage has no bill model (moneyObject)");
        // The text was taken before the bill was known to exist, so it goes back to its pool here.
        if (text) Pool::Inst().putByKey(POOL_KEY_TYPE::moneyAddText,
                                        std::static_pointer_cast<kestle::GameObject>(text->gameObject().shared_from_this()));
        return nullptr;
    }
    auto* money = bill->addComponent<MoneyScript>();
    bill->setParent(parent, false);
    bill->setActive(true);
    auto& t = bill->transform();
    t.setLocalPosition(lpMoneyBegin);
    // A reused bill can still have the spin of its last fall, so rotation and scale are reset
    // along with the position.
    t.setLocalRotation(glm::quat(1, 0, 0, 0));
    t.setLocalScale(glm::vec3(1.0f));
    auto* box = bill->getComponent<kestle::BoxCollider>();
    // Off during the flight: MoneyScript ignores contacts while the collider is disabled. The
    // landing callback turns it on.
    if (box) box->setEnabled(false);

    // An object type without a price still gives a bill, holding a default ItemMoney.
    money->currItemMoney = money::sellPrice(iEatType).value_or(ItemMoney{});
    if (text) money->moneyAddTextObject = kestle::Handle<kestle::GameObject>(&text->gameObject());
    money->moneyIdx = slot;
    money->moneyMachineScriptRef = kestle::Handle<MoneyMachineScript>(this);
    if (auto row = mgrGame::getStageViewDataByStageId(mgrGame::getCurrStageId())) money->bTornado = row->bTornado;
    // From here the slot counts as taken.
    listMoney[slot] = kestle::Handle<MoneyScript>(money);

    glm::vec3 to = slotPosition(slot);
    // At most 0.001 of disorder, against a spacing of 0.005 between columns and 0.01 between rows,
    // so neighbouring bills keep their places.
    to.x += 0.001f * Tools::random();
    to.z += 0.001f * Tools::random();
    kestle::Handle<MoneyMachineScript> self(this);
    kestle::Handle<kestle::BoxCollider> boxH(box);
    const std::string colour = std::to_string(colorType);
    auto seq = tween::sequence();
    // Both legs use the full interval, not the shrinking one, so at 0.4 a bill lands after 0.8 s
    // however fast objects are being taken.
    seq->append(tween::localMove(t, lpMoneyEnd, intervalGetFromRole))->append(tween::localMove(t, to, intervalGetFromRole));
    seq->setTarget(kestle::Handle<kestle::Object>(&t));
    seq->onComplete([self, boxH, colour] {
        if (auto* m = self.get())
            if (auto* s = m->stageRef.get()) {
                // Looked up with find so that no entry is created, and held at zero or more, since
                // a call to createMoney from elsewhere may not have raised the count.
                auto it = s->moneyEffectToRefCountDict.find(colour);
                if (it != s->moneyEffectToRefCountDict.end()) {
                    it->second = std::max(it->second - 1, 0);
                    s->adaptMoneyEffect();
                }
            }
        if (auto* b = boxH.get()) b->setEnabled(true);
    });
    return money;
}

ItemMoney MoneyMachineScript::computePayout() {
    // Uses the plain stage price, so the sell-price buff does not double the payout.
    auto base = money::stagePrice(1).value_or(ItemMoney{});
    // The next level's ratio is used: at level 3 the base price is multiplied by the ratio of
    // level 4. Normalising matters because the results are compared with their units; 1200 becomes
    // 1.2K.
    auto cost = [&base](int level) { return mgrGame::adaptItemMoneyPrice(base.pirce * static_cast<float>(mgrGame::getUpgradeRatio(level + 1)), base.unit); };
    const ItemMoney speed = cost(mgrGame::getHoleRealSpeedLevel());
    const ItemMoney scale = cost(mgrGame::getHoleRealScaleLevel());
    const ItemMoney capacity = cost(mgrGame::getHoleRealCapatictyLevel());
    // By value, units included: 1.2K is more than 999.
    const bool scaleLargest = mgrGame::isFirstItemMoneyBigger(scale, speed) && mgrGame::isFirstItemMoneyBigger(scale, capacity);
    return scaleLargest ? scale : speed;
}

// Prefers the monotonic clock and falls back to whole wall-clock seconds. It can also change
// state: a stamp in the future is rewritten. If the stamp is 1000 and the clock reads 400, the
// stamp becomes 400 and the result is 0; 30 s later the first branch returns 30.
double MoneyMachineScript::secondsSinceOfferShown() {
    OfferClock& c = offerClock();
    const double real = kestle::Time::realtimeSinceStartup();
    // Stamped by this process: the engine's real-time clock does not jump with the wall clock.
    if (c.valid && c.wallStamp == mgrGame::lastShowOutputMoneyExtralUiTime && real >= c.realStamp)
        return real - c.realStamp;
    const int64_t now = Tools::nowSecond();
    if (mgrGame::lastShowOutputMoneyExtralUiTime > now) {
        // A stamp in the future: the clock went back. The wait runs again from now.
        mgrGame::lastShowOutputMoneyExtralUiTime = now;
        c = OfferClock{true, now, real};
        return 0;
    }
    return static_cast<double>(now - mgrGame::lastShowOutputMoneyExtralUiTime);
}

void MoneyMachineScript::resetOfferClock() { offerClock() = OfferClock{}; }

void MoneyMachineScript::tryPayoutOffer() {
    if (db::cop_db::b_show_output_extral_money_ui != 1) return;
    // The wait must be exceeded, not just reached: with a setting of 60, exactly 60 seconds is
    // still refused.
    if (secondsSinceOfferShown() <= static_cast<double>(db::cop_db::cd_show_output_extral_money_ui)) return;
    // The order matters: the monotonic mark copies the stamp made here, and with an older one
    // secondsSinceOfferShown would not recognise it. Both are set before the panel is opened, so
    // the wait restarts even if no panel appears.
    mgrGame::markShowOutputMoneyExtralTime();
    offerClock() = OfferClock{true, mgrGame::lastShowOutputMoneyExtralUiTime, kestle::Time::realtimeSinceStartup()};
    PanelOutputMoneyContext ctx;
    ctx.moneyItem = computePayout();
    // The popup's opener (registered by the UI under its class name) shows it behind the
    // wait mask; an opener nobody registered is logged and skipped.
    ProgressPanels::openPanel(PANEL_OUTPUT_MONEY, ctx);
}
