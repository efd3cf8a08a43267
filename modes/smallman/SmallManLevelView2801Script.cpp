/*
 * Runs a timed round over a field of men: a 1 s loop advances goneTimeCount and posts the time
 * left, while messages start, pause and extend it. bStarted gates the clock: ticks do nothing
 * while it is false, and a joystick touch starts the loop only then. The first men are spawned
 * standing and set off with the start message; each man swallowed later is replaced by one who
 * walks at once.
 */
#include "modes/smallman/SmallManLevelView2801Script.h"

#include "gameplay/walkers/EatableObjectScriptSmallMan.h"

#include "framework/event/QKEventDispatcher.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/Log.h"

KESTLE_COMPONENT(SmallManLevelView2801Script) { field::describeFieldView(c); }

void SmallManLevelView2801Script::onBegin() {
    using D = QKEventDispatcher;
    maxTimeCount = field::smallManGameSeconds(maxTimeCount);
    D::RegisterEvent("MSG_SMALL_MAN_MODE_START", this, [this](const std::any&) { onMsgModeStart(); });
    D::RegisterEvent("MSG_OBJECT_EATED_SUCCESSED", this, [this](const std::any& d) { onMsgObjectEated(d); });
    D::RegisterEvent("MSG_SMALL_MAN_CLEAN_ATTR", this, [this](const std::any&) { stopAllWalks(); });
}

void SmallManLevelView2801Script::spawnAfterStart() {
    initHoleRoundSmallMan();
    const auto weights = field::smallManWeights();
    const auto area = fieldArea();
    const glm::vec3 hole = holePosition();
    for (int i = 0; i < field::kFieldCount; ++i)
        initSmallMan(field::drawLevel(weights), field::smallManFieldPos(hole, area), false, false);
    initLevel5SmallManInCourt();
    kestle::Log::info("smallman: " + std::to_string(liveManCount()) + " men on the field");
}

// The old loop is stopped first so that two never count at once. goneTimeCount is left alone, so a
// restart goes on from where the clock stood.
void SmallManLevelView2801Script::calculateTime() {
    loopTimer.stop();
    loopTimer = Timer::callLoop(1.0f, [this] { onClockTick(); }, Timer::Owner(&gameObject()));
}

// The tick that uses up the length posts the end message, at 69 of 70 gone for example. The loop
// is not stopped here, so that message comes again with each tick until something stops the loop.
void SmallManLevelView2801Script::onClockTick() {
    if (!bStarted) return;
    field::SmallManClock clock{goneTimeCount, maxTimeCount};
    auto left = clock.tick();
    goneTimeCount = clock.gone;
    if (left) QKEventDispatcher::DispatchEvent("MSG_REFRSH_SMALL_MAN_LEFT_TIME", *left);
    else QKEventDispatcher::DispatchEvent("MSG_SMALL_MAN_NON_LEFT_TIME");
}

void SmallManLevelView2801Script::onMsgModeStart() {
    if (bStarted || !isCurrentView()) return;
    calculateTime();
    bStarted = true;
    startAllWalks(false);
    kestle::Log::info("smallman: the clock runs, " + std::to_string(maxTimeCount - goneTimeCount) + " s");
    // The mode chooser clears bStarted, so a second start message can get this far; the handlers
    // below are registered at the first one only.
    if (inGameRegistered_) return;
    inGameRegistered_ = true;
    using D = QKEventDispatcher;
    D::RegisterEvent("MSG_SMALL_MAN_GAME_REVIVE", this, [this](const std::any&) { onMsgGameRevive(); });
    D::RegisterEvent("MSG_SMALL_MAN_PAUSE_LEFT_TIME", this, [this](const std::any&) { onMsgPauseLeftTime(); });
    D::RegisterEvent("MSG_SMALL_MAN_RESUME_LEFT_TIME", this, [this](const std::any&) { onMsgResumeLeftTime(); });
    D::RegisterEvent("MSG_MODE_CHOOSE_UI_SHOWING", this, [this](const std::any&) { onMsgModeChooseUiShowing(); });
    D::RegisterEvent("MSG_JOY_STICKER_BEGIN", this, [this](const std::any&) { onMsgJoyStickerBegin(); });
}

void SmallManLevelView2801Script::onMsgGameRevive() {
    field::SmallManClock clock{goneTimeCount, maxTimeCount};
    clock.revive();
    goneTimeCount = clock.gone;
    calculateTime();
    // Unlike start and resume, a revive also sets the standing court men walking.
    startAllWalks(true);
    kestle::Log::info("smallman: 30 s more, " + std::to_string(maxTimeCount - goneTimeCount) + " s left");
}

// bStarted stays true, so a joystick touch during the pause does not restart the clock.
void SmallManLevelView2801Script::onMsgPauseLeftTime() {
    loopTimer.stop();
    stopAllWalks();
}

void SmallManLevelView2801Script::onMsgResumeLeftTime() {
    calculateTime();
    bStarted = true;
    startAllWalks(false);
}

// Unlike the pause, this clears bStarted, so the next joystick touch restarts the clock. The men
// are not stopped, which is why that touch need not start them again.
void SmallManLevelView2801Script::onMsgModeChooseUiShowing() {
    if (!bStarted) return;
    loopTimer.stop();
    bStarted = false;
}

void SmallManLevelView2801Script::onMsgJoyStickerBegin() {
    if (bStarted) return;
    bStarted = true;
    calculateTime();
}

void SmallManLevelView2801Script::onMsgObjectEated(const std::any& d) {
    auto* man = swallowedMan<EatableObjectScriptSmallMan>(d);
    if (!man) return;
    const int level = man->level;
    // The replacement is made before the man is retired, so it can never be the same object taken
    // straight back from the pool.
    initSmallMan(level, field::replacementPos(holePosition(), fieldArea()), true, false);
    retire(man);
}
