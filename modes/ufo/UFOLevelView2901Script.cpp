/*
 * Plays one stage by messages: the start message sets bStarted, begins the one-second energy loop
 * and sets the men walking, and only then does the view listen for revive, pause, resume and
 * scale-up. Spawned men raise smallManCount through the base class's hook and swallowed men lower
 * it, so the count can decide the top-up on a scale-up. Energy and run time are mgrGame statics,
 * while bStarted decides whether a tick uses them.
 */
#include "modes/ufo/UFOLevelView2901Script.h"

#include "modes/smallman/FieldRules.h"

#include "gameplay/joystick/JoyStick.h"
#include "gameplay/walkers/EatableObjectScriptUFO.h"

#include "progress/mgrGame.h"

#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/Log.h"

KESTLE_COMPONENT(UFOLevelView2901Script) { field::describeFieldView(c); }

namespace {
constexpr float kReplaceDelay = 0.5f;
} // namespace

void UFOLevelView2901Script::onBegin() {
    using D = QKEventDispatcher;
    D::RegisterEvent("MSG_UFO_MODE_START", this, [this](const std::any&) { onMsgModeStart(); });
    D::RegisterEvent("MSG_OBJECT_EATED_SUCCESSED", this, [this](const std::any& d) { onMsgObjectEated(d); });
    D::RegisterEvent("MSG_UFO_CLEAN_ATTR", this, [this](const std::any&) { stopAllWalks(); });
}

void UFOLevelView2901Script::initOtherSmallMan(int initCount, bool bAutoMove) {
    const int n = initCount < 1 ? field::kUfoFieldCount : initCount;
    const auto weights = field::ufoWeights(mgrGame::getHoleScaleLevel());
    const auto area = fieldArea();
    const glm::vec3 hole = holePosition();
    for (int i = 0; i < n; ++i) initSmallMan(field::drawLevel(weights), field::ufoFieldPos(hole, area), bAutoMove, false);
}

void UFOLevelView2901Script::refreshEnergyUFO() {
    loopTimer.stop();
    loopTimer = Timer::callLoop(1.0f, [this] { onEnergyTick(); }, Timer::Owner(this));
}

void UFOLevelView2901Script::onEnergyTick() {
    // While bStarted is false the loop keeps firing but neither drains energy nor counts time, so
    // a resume only has to set the flag.
    if (!bStarted || mgrGame::iEnergyUFO <= 0) return;
    ++mgrGame::iRunTimeUFO;
    mgrGame::addUFOEnergy(-mgrGame::getCurUFOEnergyReduceSpeed());
    if (mgrGame::iEnergyUFO > 0) return;
    kestle::Log::info("ufo: out of energy after " + std::to_string(mgrGame::iRunTimeUFO) + " s");
    QKEventDispatcher::DispatchEvent("MSG_UFO_BOMB");
    bStarted = false;
    JoyStick::activeDir = false;
    loopTimer.stop();
    loopTimer = {};
    stopAllWalks();
}

void UFOLevelView2901Script::onMsgModeStart() {
    // A preloaded next view stays out of the play: two views would drain the energy twice.
    if (bStarted || !isCurrentView()) return;
    bStarted = true;
    refreshEnergyUFO();
    startAllWalks(true);
    // A start that follows a pause gets here again; a second registration would run each handler
    // twice per message.
    if (inGameRegistered_) return;
    inGameRegistered_ = true;
    using D = QKEventDispatcher;
    D::RegisterEvent("MSG_UFO_GAME_REVIVE", this, [this](const std::any&) { onMsgGameRevive(); });
    D::RegisterEvent("MSG_MODE_CHOOSE_UI_SHOWING", this, [this](const std::any&) { bStarted = false; });
    D::RegisterEvent("MSG_JOY_STICKER_BEGIN", this, [this](const std::any&) { bStarted = true; });
    D::RegisterEvent("MSG_HOLE_SCALE_LEVEL_UPGRADE_SUC", this, [this](const std::any&) { onMsgScaleLevelUp(); });
}

void UFOLevelView2901Script::onMsgGameRevive() {
    bStarted = true;
    startAllWalks(true);
    mgrGame::iEnergyUFO = 100;
    // The drain grows with flight time, so halving it also eases the drain: after 90 s the count
    // goes on from 45.
    mgrGame::iRunTimeUFO /= 2;
    // The HUD's energy bar listens for the change message: the revive shows as full.
    QKEventDispatcher::DispatchEvent(BASE_MSG::MSG_UFO_ENERGY_CHANGE);
    // The loop was stopped when the energy ran out, so it has to be started anew.
    refreshEnergyUFO();
}

void UFOLevelView2901Script::onMsgObjectEated(const std::any& d) {
    auto* man = swallowedMan<EatableObjectScriptUFO>(d);
    if (!man) return;
    --smallManCount;
    // The spot is picked at the moment of swallowing, from where the hole is then, not when the
    // replacement appears.
    const glm::vec3 spot = field::replacementPos(holePosition(), fieldArea());
    // Either object may be destroyed during the delay; the handles then give null and nothing is
    // spawned.
    kestle::Handle<UFOLevelView2901Script> self(this);
    kestle::Handle<WalkerScript> gone(man);
    Timer::callLater(kReplaceDelay, [self, gone, spot] {
        auto* v = self.get();
        auto* m = gone.get();
        if (!v || !m) return;
        v->initSmallMan(m->level, spot, true, false);
        v->retire(m);
    }, Timer::Owner(this));
}

void UFOLevelView2901Script::onMsgScaleLevelUp() {
    const int spawn = field::ufoTopUpCount(mgrGame::getHoleScaleLevel(), smallManCount);
    // A count below 1 must not get through, because initOtherSmallMan would take it as a call for
    // the full default field.
    if (spawn > 0) initOtherSmallMan(spawn, true);
}
