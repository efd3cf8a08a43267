/*
 * Moves a computer hole about the area, settles its contacts with other holes and the player, and
 * dresses it in a skin. Roaming is a chain of single legs held in moveSeq, each starting the next
 * as it ends. A contact that is won or lost sends a message, which the battle view handles and
 * counts; the view later calls revive() to put a swallowed hole back. bStarted, bGameOver and
 * bEated decide whether contacts count at all. The skin comes from the pool or from a load that
 * answers through a callback, and cleanSkin() hands it back.
 */
#include "modes/battle/enemyHoleRealScript.h"

#include "modes/battle/BattleRules.h"
#include "modes/battle/LevelViewScriptBattle.h"

#include "gameplay/eat/EatableObjectScript.h"
#include "gameplay/hole/SkinModels.h"
#include "gameplay/hole/playerHoleRealScript.h"
#include "gameplay/numbers/KilledEnemyAddTextScript.h"
#include "gameplay/showcase/SkinModelAddress.h"

#include "progress/mgrGame.h"

#include "framework/config/db.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/pool/Pool.h"
#include "framework/res/ResKestle.h"
#include "framework/res/mgrDownload.h"
#include "framework/utils/Tools.h"
#include "platform/kestle/Animator.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Time.h"
#include "platform/tween/TransformTweens.h"

KESTLE_COMPONENT(enemyHoleRealScript) {
    c.field("holeCoverObject", &enemyHoleRealScript::holeCoverObject);
    c.field("killedEnemyAddTextObject", &enemyHoleRealScript::killedEnemyAddTextObject);
    c.field("battleViewObject", &enemyHoleRealScript::battleViewObject);
    c.field("enemyArrowObject", &enemyHoleRealScript::enemyArrowObject);
    c.field("enemyLv", &enemyHoleRealScript::enemyLv);
    c.field("index", &enemyHoleRealScript::index);
}

namespace {

using D = QKEventDispatcher;

// The player's hole names the killed text of the hole in its kill message through this.
const bool kKilledTextModelInstalled = [] {
    KilledEnemyAddTextScript::setModelOfKill([](const std::any& d) -> kestle::GameObject* {
        auto* const* e = std::any_cast<enemyHoleRealScript*>(&d);
        return e && *e && !(*e)->isDestroyed() ? (*e)->killedEnemyAddTextObject.get() : nullptr;
    });
    return true;
}();

bool onEatCheckLayer(const kestle::Collider& c) {
    return c.gameObject().layer() == kestle::LayerMask::nameToLayer(EatableObjectScript::kEatCheckLayer);
}

glm::vec3 randomPointBetween(const kestle::GameObject* lb, const kestle::GameObject* rt) {
    if (!lb || !rt) return glm::vec3(0.0f);
    const glm::vec3 a = lb->transform().position(), b = rt->transform().position();
    return {float(Tools::random(int(a.x), int(b.x))), 0.0f, float(Tools::random(int(a.z), int(b.z)))};
}

void setCollidersEnabled(kestle::GameObject& obj, bool on) {
    // Inactive children are included, since revive() calls this while the hole is still hidden.
    for (auto* c : obj.getComponentsInChildren<kestle::Collider>(true)) c->setEnabled(on);
}

db_d::RowRef<db_d::skin_template_db> skinRow(int id) {
    return id == 0 ? db_d::RowRef<db_d::skin_template_db>{} : db::skin_template_db(std::to_string(id));
}

} // namespace

float enemyHoleRealScript::scaleOfLevel(int level) {
    auto row = db::hole_scale_db(std::to_string(level));
    if (!row) {
        kestle::Log::error("enemyHoleRealScript: hole_scale_db has no level " + std::to_string(level) + ", scale 1");
        return 1.0f;
    }
    return row->scale > 0 ? row->scale : 1.0f;
}

// Looks at the present parent, so it is null while the hole sits under the player's hole.
// ownerView() goes by battleViewObject, which reparenting does not change.
LevelViewScriptBattle* enemyHoleRealScript::parentView() const {
    auto* p = gameObject().parent();
    return p ? p->getComponent<LevelViewScriptBattle>() : nullptr;
}

LevelViewScriptBattle* enemyHoleRealScript::ownerView() const {
    auto* v = battleViewObject.get();
    return v ? v->getComponent<LevelViewScriptBattle>() : nullptr;
}

void enemyHoleRealScript::onBegin() {
    // The drawn delay, in upkeep ticks, is kept apart, because the countdown runs down to zero and
    // revive() refills it with the same number.
    _oriReviveCountDown = reviveCountDown = Tools::random(5, 10);
    transform().setLocalScale(glm::vec3(scaleOfLevel(enemyLv)));
    auto* view = parentView();
    if (!battleViewObject && view) battleViewObject = kestle::Handle<kestle::GameObject>(&view->gameObject());
    // With four skinned holes counted, a fifth may still ask for a skin; the next one meets a
    // count of 5 and is only tinted.
    if (view && view->getSkinEnemyCount() <= 4) refreshUsingSkin();
    else tint();
    // The id is set as soon as a skin is requested, so a load still under way takes up a place
    // too.
    if (view && currUsingSkinId != 0) view->addSkinEnemyList(index);
    if (auto* owner = ownerView()) {
        areaLeftBottomHolder = owner->areaLeftBottomHolder;
        areaRightTopHolder = owner->areaRightTopHolder;
    }
    D::RegisterEvent("MSG_HOLE_SCALE_LEVEL_UPGRADE_SUC", this, [this](const std::any&) { onMsgHoleScaleLevelUpgradeSuc(); });
    D::RegisterEvent("MSG_HOLE_SCALE_LEVEL_UPGRADE_POINT", this, [this](const std::any&) { onMsgHoleScaleLevelUpgradeSuc(); });
    D::RegisterEvent("MSG_DUI_ZHAN_START", this, [this](const std::any&) { onMsgDuiZhanStart(); });
    D::RegisterEvent("MSG_PLAYER_HOLE_KILLED", this, [this](const std::any&) { onMsgPlayerHoleKilled(); });
    D::RegisterEvent("MSG_BATTLE_GAME_REVIVE", this, [this](const std::any&) { onMsgBattleGameRevive(); });
    D::RegisterEvent("MSG_DUI_ZHAN_NON_LEFT_TIME", this, [this](const std::any&) { onMsgDuiZhanNonLeftTime(); });
}

void enemyHoleRealScript::onRemoved() {
    stopMove();
    cleanSkin();
}

// --- roaming -------------------------------------------------------------------------------

void enemyHoleRealScript::startMove() {
    // Drawn first, because the facing and the duration of the leg both depend on it.
    targetPos = randomPointBetween(areaLeftBottomHolder.get(), areaRightTopHolder.get());
    if (auto* model = currUsingSkinObject.get()) faceTarget(*model);
    playSkinState("atk");
    // One sequence per hole: a leg asked for while another runs replaces it.
    stopMove();
    auto& t = transform();
    kestle::Handle<enemyHoleRealScript> self(this);
    moveSeq = tween::sequence();
    // A quarter second per unit gives a steady 4 units per second: a leg of 12 units takes 3 s.
    moveSeq->append(tween::move(t, targetPos, glm::length(targetPos - t.position()) * 0.25f)->setEase(tween::Ease::Linear))
        ->appendCallback([self] {
            auto* s = self.get();
            if (!s) return;
            s->playSkinState("idle");
            // startMove() kills whatever moveSeq holds, so it is emptied first; otherwise the
            // sequence whose callback is running would be killed from inside it.
            s->moveSeq.reset(); // this leg ends on its own; the next one starts now
            s->startMove();
        })
        ->appendInterval(0.5f);
    moveSeq->setTarget(kestle::Handle<kestle::Object>(&t));
}

void enemyHoleRealScript::stopMove() {
    if (moveSeq) moveSeq->kill();
    moveSeq.reset();
}

void enemyHoleRealScript::showArrow() {
    if (auto* a = enemyArrowObject.get()) a->setActive(true);
}

void enemyHoleRealScript::hideArrow() {
    if (auto* a = enemyArrowObject.get()) a->setActive(false);
}

// --- fights --------------------------------------------------------------------------------

void enemyHoleRealScript::onEnabled() { placedFrame_ = kestle::Time::frameCount(); }

// A hole enabled on frame 100 answers true on frames 100 and 101 and false from 102, and contacts
// in those two frames are ignored.
bool enemyHoleRealScript::justPlaced() const { return kestle::Time::frameCount() <= placedFrame_ + 1; }

void enemyHoleRealScript::onContactBegin(kestle::Collider& other) {
    if (bGameOver || bEated || !bStarted || justPlaced() || !onEatCheckLayer(other)) return;
    if (auto* hole = other.gameObject().getComponentInParent<enemyHoleRealScript>()) {
        if (hole != this) fightHole(*hole);
        return;
    }
    if (auto* player = other.gameObject().getComponentInParent<playerHoleRealScript>()) fightPlayer(player->gameObject());
}

void enemyHoleRealScript::fightHole(enemyHoleRealScript& other) {
    // Only the higher level goes on: 2 against 1 swallows, while 1 against 2 and 2 against 2
    // return here. The lower hole's own contact call therefore does nothing.
    if (other.bEated || !battle::holeSwallowsHole(enemyLv, other.enemyLv)) return;
    other.gameObject().setParent(&gameObject(), true);
    ++killCount;
    // Swallowed at once: no other hole takes it, and it takes nothing, in this step.
    other.bEated = true;
    setCollidersEnabled(other.gameObject(), false);
    // The view takes over from here: its handler moves the victim back under the view, runs the
    // jump and allows the revival.
    D::DispatchEvent("MSG_ENEMY_HOLE_KILLED_PREPARE", &other);
}

void enemyHoleRealScript::fightPlayer(kestle::GameObject& playerHole) {
    // Level 3 against the player's 2 loses the round, 2 against 3 gets this hole swallowed, and 2
    // against 2 changes nothing.
    switch (battle::playerContact(enemyLv, mgrGame::getHoleRealScaleLevel())) {
    case battle::PlayerContact::PlayerSwallowed: {
        // Several holes may touch the player in one step: the round ends once.
        auto* view = ownerView();
        if (view && view->bRoundLost) return;
        if (view) view->bRoundLost = true;
        bGameOver = true;
        kestle::Log::info("battle: " + enemyName + " (level " + std::to_string(enemyLv) + ") swallowed the player");
        D::DispatchEvent("MSG_PLAYER_HOLE_KILLED");
        return;
    }
    case battle::PlayerContact::EnemySwallowed: {
        auto& t = transform();
        // Ends the roaming leg, which would otherwise pull against the jump.
        tween::kill(t);
        gameObject().setParent(&playerHole, true);
        setCollidersEnabled(gameObject(), false);
        kestle::Handle<enemyHoleRealScript> self(this);
        tween::localJump(t, {0, battle::kSwallowDepth, 0}, battle::kSwallowJumpHeight, 1, battle::kSwallowSeconds)
            ->onComplete([self] {
                auto* s = self.get();
                if (!s) return;
                s->stopMove();
                s->gameObject().setActive(false);
            });
        // With these two flags the hole ignores contacts, halt() spares its jump and the upkeep
        // tick may count its delay down. They are set before the message, so the view receives the
        // hole in that state.
        bEated = true;
        bCanRevive = true;
        kestle::Log::info("battle: the player swallowed " + enemyName);
        D::DispatchEvent("MSG_PLAYER_KILL_ENEMY_HOLE", this);
        return;
    }
    case battle::PlayerContact::Nothing:
        return;
    }
}

// --- messages ------------------------------------------------------------------------------

void enemyHoleRealScript::onMsgHoleScaleLevelUpgradeSuc() {
    // A hole lying under the player's hole has no view as its parent and keeps its level.
    if (!parentView() || !bStarted) return;
    const int player = mgrGame::getHoleRealScaleLevel();
    // Needs a row two above the player, the highest level that can be drawn below. A draw under
    // 0.3 leaves the hole as it is.
    if (!db::hole_scale_db(std::to_string(player + 2)) || Tools::random() < 0.3f) return;
    // For a player of level 4, draws of 1 to 3 give levels 4 to 6. The size row asked for next is
    // one higher still and may be missing; the old size then stays.
    enemyLv = player + Tools::random(1, 3) - 1;
    // A re-levelled hole shows the size of the level above its own.
    if (auto row = db::hole_scale_db(std::to_string(enemyLv + 1)); row && row->scale > 0)
        transform().setLocalScale(glm::vec3(row->scale));
}

void enemyHoleRealScript::onMsgDuiZhanStart() {
    // A repeated start message must not cut the running leg short.
    if (bStarted) return;
    startMove();
    bStarted = true;
}

void enemyHoleRealScript::halt() {
    bGameOver = true;
    // A hole on its way into a swallower keeps its jump, so that it ends out of sight.
    if (bEated) return;
    stopMove();
    tween::kill(transform());
}

void enemyHoleRealScript::onMsgPlayerHoleKilled() { halt(); }
void enemyHoleRealScript::onMsgDuiZhanNonLeftTime() { halt(); }

void enemyHoleRealScript::onMsgBattleGameRevive() {
    bGameOver = false;
    // Swallowed holes are left alone here; they move again when the view calls revive().
    if (!bEated) startMove();
}

bool enemyHoleRealScript::revive() {
    if (isDestroyed() || !bCanRevive) return false;
    auto* view = battleViewObject.get();
    // A false answer leaves the hole among the dead, so the view asks again on its next tick.
    if (!view) return false;
    tween::kill(transform());
    // Its colliders come back with the object, at the new place.
    setCollidersEnabled(gameObject(), true);
    gameObject().setParent(view, true);
    // Placed before it is shown, so it does not appear at the old spot, and before startMove(),
    // which measures its leg from here.
    transform().setPosition(randomPointBetween(areaLeftBottomHolder.get(), areaRightTopHolder.get()));
    // Showing the hole runs onEnabled(), which stamps the frame that justPlaced() tests.
    gameObject().setActive(true);
    startMove();
    bEated = false;
    bCanRevive = false;
    killCount = 0;
    reviveCountDown = _oriReviveCountDown;
    const glm::vec3 p = transform().position();
    kestle::Log::info("battle: " + enemyName + " is back at " + std::to_string(int(p.x)) + ", " + std::to_string(int(p.z)));
    return true;
}

// --- skin ----------------------------------------------------------------------------------

void enemyHoleRealScript::refreshUsingSkin() {
    const int s = mgrGame::getRandomEnemySkinId();
    if (s == 0) {
        cleanSkin();
        tint();
        return;
    }
    if (s == currUsingSkinId) {
        tint();
        return;
    }
    // Must come before the new id is set, because cleanSkin() needs the old id to hand the old
    // model back, and zeroes it.
    cleanSkin();
    // Also marks the request: onSkinLoaded() compares it with the id its load was asked for.
    currUsingSkinId = s;
    if (auto key = mgrGame::getSkinObjectPoolKey(s))
        if (auto pooled = Pool::Inst().getByKey<kestle::GameObject>(*key)) {
            attachSkin(*pooled);
            return;
        }
    auto row = skinRow(s);
    const std::string address = row ? row->prefab : std::string();
    if (!row || !showcase::isSafeModelAddress(address)) {
        kestle::Log::warning("enemyHoleRealScript: skin " + std::to_string(s) + " has no usable model address \"" + address +
                             "\", not shown");
        tint();
        return;
    }
    // A handle is captured for the hole, since it may be destroyed before the load answers.
    kestle::Handle<enemyHoleRealScript> self(this);
    mgrDownload::loadRes<res::TemplateAsset>(address, "", [self, s, address](std::shared_ptr<res::TemplateAsset> t) {
        auto* h = self.get();
        if (!h) return;
        if (!t || !t->get()) kestle::Log::warning("enemyHoleRealScript: " + address + " did not load, not shown");
        h->onSkinLoaded(s, t ? t->get() : nullptr);
    });
}

void enemyHoleRealScript::onSkinLoaded(int requestedId, const std::shared_ptr<kestle::Template>& t) {
    // A failed load for the id still wanted keeps that id, so the cover is tinted for the skin
    // though no model shows.
    if (currUsingSkinId != requestedId || !t) {
        if (currUsingSkinId != requestedId) cleanSkin();
        tint();
        return;
    }
    cleanSkin();
    currUsingSkinId = requestedId;
    if (auto* model = t->instantiate(&gameObject())) attachSkin(*model);
}

void enemyHoleRealScript::attachSkin(kestle::GameObject& model) {
    model.setParent(&gameObject(), false);
    model.setActive(true);
    auto& t = model.transform();
    // A pooled model may still carry the place, size and turn of its last use.
    t.setLocalPosition(glm::vec3(0.0f));
    t.setLocalScale(glm::vec3(1.0f));
    t.setLocalEulerAngles(glm::vec3(0.0f));
    currUsingSkinObject = kestle::Handle<kestle::GameObject>(&model);
    faceTarget(model);
    tint();
}

void enemyHoleRealScript::cleanSkin() {
    // Model and id are copied and the members cleared first, so putBack() gets the matching pair
    // while the hole already counts as bare.
    auto model = currUsingSkinObject.lock();
    currUsingSkinObject = {};
    const int id = currUsingSkinId;
    currUsingSkinId = 0;
    skin_models::putBack(model, id);
}

void enemyHoleRealScript::tint() { skin_models::tintCover(holeCoverObject.get(), currUsingSkinId); }

void enemyHoleRealScript::faceTarget(kestle::GameObject& model) const {
    glm::vec3 to = targetPos - model.transform().position();
    to.y = 0;
    // With the height dropped, the model turns only about the vertical axis. A target nearer than
    // 0.0001 units gives no usable direction, and the model keeps its turn.
    if (glm::dot(to, to) > 1e-8f) model.transform().lookAt(model.transform().position() + to);
}

void enemyHoleRealScript::playSkinState(const char* state) {
    auto* model = currUsingSkinObject.get();
    auto* anim = model ? model->getComponentInChildren<kestle::Animator>(true) : nullptr;
    // A skin without this state, or a hole without a model, is simply left as it is.
    if (anim && anim->hasState(0, state)) anim->play(state, 0);
}
