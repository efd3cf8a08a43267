// The stage controller's stage views: loading the current view, preloading the next one,
// the "next" letters, the stage end with the bridge crossing and the result panel, the
// wait for the continue button, mode changes, resets and the way back to the start page.
//
// A stage end needs a next view to drive into. It is preloaded at the stage's
// preload percentage and, at the latest, when the letters show; a stage end that still
// finds none waits for a load under way (at most kNextViewWaitSeconds) and otherwise
// reloads the view of the stage now current, so the round goes on either way.
#include "gameplay/stage/stageBase.h"

#include "gameplay/eat/EatableObjectScript.h"
#include "gameplay/hole/playerHoleRealScript.h"
#include "gameplay/hole/playerHoleScript.h"
#include "gameplay/money/MoneyMachineScript.h"
#include "gameplay/numbers/MoneyAddTextScript.h"
#include "gameplay/props/BrigeScript.h"
#include "gameplay/props/EatableNextScript.h"
#include "gameplay/stage/LevelViewScript.h"
#include "gameplay/stage/ModeIds.h"
#include "gameplay/stage/StagePanels.h"

#include "progress/ProgressPanels.h"
#include "progress/ProgressTables.h"
#include "progress/video/mgrVideoRecorder.h"

#include "services/statistics/GameStatistics.h"

#include "framework/config/cop_db.h"
#include "framework/const/GAME_MODE_TYPE.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/res/ResKestle.h"
#include "framework/res/mgrDownload.h"
#include "framework/timer/Timer.h"
#include "framework/utils/Tools.h"
#include "framework/view/Director.h"
#include "platform/kestle/Camera.h"
#include "platform/kestle/Light.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/RenderSettings.h"
#include "platform/kestle/Template.h"
#include "platform/kestle/Time.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

#include <cmath>

namespace {

constexpr const char* kLoadingStageRouter = "loading_stage";
// The two markers are looked up by child name inside a view. They give the z values that
// placeNextView uses to join two views, so a prefab without them falls back to the view's own
// position in worldOf.
constexpr const char* kEndMarker = "CurrLevelEndHolder";
constexpr const char* kStartMarker = "CurrLevelStartHolder";
constexpr const char* kStageViewFolder = "Assets/Game/res/stage/";
constexpr const char* kTemplateExtension = ".prefab";
constexpr int kVersusMode = 13;
constexpr int kSmallManMode = 18;
constexpr int kUfoMode = 19;
// The legs of the crossing in seconds: kMoveDur takes the hole to the letters, kMoveDur1 to the
// next view. The bridge starts to show kBridgeLead before the first leg ends, that is 1 - 0.8333 =
// about 0.17 s after the stage end.
constexpr float kMoveDur = 1.0f;
constexpr float kMoveDur1 = 3.0000002f;
constexpr float kBridgeLead = 0.8333334f;
constexpr float kFinishDelay = 0.1f;

// A function-local static is built on first use, so setViewLoader may run at any point of
// start-up. While it holds an empty function, fetchView goes through mgrDownload.
stageBase::ViewLoader& viewLoader() {
    static stageBase::ViewLoader loader;
    return loader;
}

// A loader set by setViewLoader may answer before this call returns. Callers therefore set their
// loading flag and raise their serial first, and clear the flag inside the callback.
void fetchView(const std::string& address, stageBase::ViewTemplateCallback cb) {
    if (viewLoader()) {
        viewLoader()(address, std::move(cb));
        return;
    }
    mgrDownload::loadRes<res::TemplateAsset>(address, "", [cb = std::move(cb)](std::shared_ptr<res::TemplateAsset> t) {
        // A missing asset is turned into a null template, so the callers have one form of failure
        // to check.
        cb(t ? t->get() : nullptr);
    }, DownloadPriority::pri0);
}

// The id is widened to 64 bits before the offset is added, so the sum cannot overflow an int.
std::string statisStageName(int stageId) { return std::to_string(static_cast<int64_t>(stageId) + progress::tables::stagePointIdOffset()); }

// Table colours run from 0 to 255 and the engine's from 0 to 1, so 157 becomes about 0.616. A list
// with fewer than three values gives the fallback; values after the third are ignored and alpha is
// 1.
kestle::Color rgb(const std::vector<float>& v, kestle::Color fallback) {
    if (v.size() < 3) return fallback;
    return {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, 1.0f};
}

void setActive(const kestle::Handle<kestle::GameObject>& h, bool on) {
    if (auto* o = h.get()) o->setActive(on);
}

// A view that was crossed into still stands behind the bridge at the hole's scale. This brings it
// back to the origin at normal size, so z values don't grow from stage to stage. The hole and
// camera have to be moved in the same step, see resetHoleAndCamera.
void resetViewPlacement(stageBase* s) {
    if (auto* view = s->currStageViewObject.get()) {
        view->transform().setPosition(glm::vec3(0.0f));
        view->transform().setLocalScale(glm::vec3(stageBase::STAGE_VIEW_SCALE));
    }
}

// The object goes at once rather than at the end of the frame, so an old view and its replacement
// are not both found in the scene. Clearing the handle lets the "is there a view" tests read false
// straight away; an empty handle is fine here.
void destroyNow(kestle::Handle<kestle::GameObject>& h) {
    if (auto* o = h.get()) kestle::destroyImmediate(o);
    h = {};
}

} // namespace

std::string stageBase::stageViewAddress(const std::string& templateName) {
    return std::string(kStageViewFolder) + templateName + kTemplateExtension;
}

void stageBase::setViewLoader(ViewLoader loader) { viewLoader() = std::move(loader); }

// The view is scaled by a, so its entry marker's distance from the root is scaled too. With endZ
// 100, startZ -5 and holeScale 4, a is 4 and the root goes to 100 + 36.5 + 20 = 156.5; the marker
// then lies at 156.5 - 20 = 136.5, exactly one bridge length behind the end marker. With holeScale
// 1, a is 3 and the root goes to 151.5.
NextViewPlacement stageBase::placeNextView(float endZ, float startZ, float holeScale) {
    const float a = std::max(3.0f, holeScale);
    return {{0.0f, 0.0f, endZ + BRIGE_LENGTH + a * std::fabs(startZ)}, a * STAGE_VIEW_SCALE};
}

LevelViewScript* stageBase::viewScript(kestle::GameObject* view) const {
    return view ? view->getComponent<LevelViewScript>() : nullptr;
}

// A missing marker is logged and replaced by the view's own position, and a missing view by the
// origin, so the callers can go on computing with the result.
glm::vec3 stageBase::worldOf(kestle::GameObject* view, const char* marker) const {
    auto* m = view ? view->findInChildren(marker) : nullptr;
    if (!m) {
        kestle::Log::warning(std::string("stageBase: stage view ") + (view ? view->name() : "(none)") + " has no " + marker);
        return view ? view->transform().position() : glm::vec3(0.0f);
    }
    return m->transform().position();
}

// Runs for a freshly built view of either kind, current or next. The machine is searched for with
// inactive children included, because it may be switched off when the view is built.
void stageBase::prepareView(kestle::GameObject* view) {
    if (auto* lv = viewScript(view)) {
        if (auto* hole = holeReal()) lv->currPlayerHoleRealScript = kestle::Handle<playerHoleRealScript>(hole);
        lv->stageRef = kestle::Handle<stageBase>(this);
    }
    if (auto* machine = view ? view->getComponentInChildren<MoneyMachineScript>(true) : nullptr)
        machine->stageRef = kestle::Handle<stageBase>(this);
}

// The total is a sum of weights, not a number of objects: three objects with iEatType 1, 2 and 5
// give 8. It is handed to the hole as the stage's full amount.
int stageBase::countViewTotal(kestle::GameObject* view, bool tornado, bool withKeysAndPrizes) {
    int total = 0;
    if (!view) return 0;
    for (auto* e : view->getComponentsInChildren<EatableObjectScript>(false)) {
        if (!withKeysAndPrizes && (e->bMainGameKey || e->bMainGamePrizeBox)) continue;
        e->bTornado = tornado;
        total += e->iEatType;
    }
    return total;
}

// Has to run before countViewTotal: only active objects are counted, so hiding this container
// first keeps objects the player cannot see out of the total.
void stageBase::applyBadPhoneStyle(kestle::GameObject* view) {
    auto* lv = viewScript(view);
    if (lv && lv->badPhoneEatObjectContainer && db::cop_db::b_bad_phone_style == 1)
        lv->badPhoneEatObjectContainer->setActive(false);
}

// Both calls belong together: the eaten list is emptied and the full status lifted, so a hole that
// was full at the end of one stage can swallow again in the next.
void stageBase::clearHoleLoad() {
    if (auto* hole = holeReal()) {
        hole->cleanEatedObjecgtList();
        hole->changeHoleCapacityFullStatus(false);
    }
}

// --- loading ---------------------------------------------------------------------------

void stageBase::loadCurrentStageView(std::function<void(bool)> callback) {
    if (bLoadingCurrStageView) return;
    bLoadingCurrStageView = true;
    // The old view goes before the new one is known to load. After a failed load there is no
    // current view, which keeps the movement gate shut until some caller installs one.
    destroyNow(currStageViewObject);
    const int stageId = mgrGame::getCurrStageId();
    auto row = mgrGame::getStageViewDataByStageId(stageId);
    GameStatistics::statisOnStageStart(statisStageName(stageId), std::string("0"));
    if (!row) {
        kestle::Log::error("stageBase: no stage row for stage " + std::to_string(stageId) + " of mode " +
                           std::to_string(mgrGame::usingModeId));
        // The flag is cleared before the callback runs, because the callback may start another
        // load itself (loadForFinish serves a waiting mode change that way) and that load would be
        // ignored while the flag is set.
        bLoadingCurrStageView = false;
        if (callback) callback(false);
        return;
    }
    const std::string address = stageViewAddress(row->prefabName);
    kestle::Handle<stageBase> self(this);
    // The row is captured with the request, so the view is set up with the data its address came
    // from even if the stage changes before the answer. The handle covers a controller destroyed
    // in the meantime.
    fetchView(address, [self, row, address, callback](std::shared_ptr<kestle::Template> t) {
        auto* s = self.get();
        if (!s) return;
        s->bLoadingCurrStageView = false;
        if (!s->installCurrentView(t, row)) {
            kestle::Log::error("stageBase: stage view " + address + " could not be loaded");
            if (callback) callback(false);
            return;
        }
        if (callback) callback(true);
    });
}

// Nothing is changed until the view has been built: without a template, a row or an instance it
// returns false and leaves the light, the colours and the handles as they were. The template is
// kept so that fallBackToCurrentView can build the same view again.
bool stageBase::installCurrentView(const std::shared_ptr<kestle::Template>& t,
                                   const db_d::RowRef<db_d::stage_view_db>& row) {
    kestle::GameObject* view = t && row ? t->instantiate(&gameObject()) : nullptr;
    if (!view) return false;
    currStageViewTemplate = t;
    if (auto* cam = mainCamera())
        if (auto* parent = cam->parent() ? cam->parent() : cam)
            if (auto* light = parent->getComponentInChildren<kestle::Light>(true))
                light->intensity = row->lightIntensity != 0 ? row->lightIntensity : 1.0f;
    using RS = kestle::RenderSettings;
    // The sky colour alone decides for all three. A row that has one uses its own equator and
    // ground colours as well, and a list too short among those gives a default Color, not the
    // built-in tint used for rows without a sky colour.
    const bool own = !row->ambientSkyColor.empty();
    RS::setAmbientSkyColor(own ? rgb(row->ambientSkyColor, kestle::Color{}) : kestle::Color{157 / 255.f, 165 / 255.f, 207 / 255.f, 1});
    RS::setAmbientEquatorColor(own ? rgb(row->ambientEquatorColor, kestle::Color{}) : kestle::Color{86 / 255.f, 71 / 255.f, 106 / 255.f, 1});
    RS::setAmbientGroundColor(own ? rgb(row->ambientGroundColor, kestle::Color{}) : kestle::Color{224 / 255.f, 203 / 255.f, 174 / 255.f, 1});
    cleanEatedNextObjectList();
    view->transform().setLocalScale(glm::vec3(STAGE_VIEW_SCALE));
    currStageViewObject = kestle::Handle<kestle::GameObject>(view);
    clearHoleLoad();
    // The order matters from here: hide what this phone doesn't show, connect the view to the
    // hole, count what is left, then give the hole the total.
    applyBadPhoneStyle(view);
    prepareView(view);
    const int total = countViewTotal(view, row->bTornado, false);
    if (auto* hole = holeReal()) hole->setStageTotalEatedCount(total);
    if (auto* lv = viewScript(view)) lv->adaptCamera();
    return true;
}

void stageBase::loadNextStageView() {
    // onEatedProgress calls this with each progress message past the preload percentage, so a load
    // under way or a view already waiting makes the call do nothing.
    if (bLoadingNextStageView || nextStageViewObject) return;
    bLoadingNextStageView = true;
    bNextStageViewMissing = false;
    auto row = mgrGame::getStageViewDataByStageId(mgrGame::getCurrStageId() + 1);
    if (!row) {
        // The flag stays set until an arrival or the start page clears it.
        bNextStageViewMissing = true;
        kestle::Log::warning("stageBase: no stage row after stage " + std::to_string(mgrGame::getCurrStageId()));
        return;
    }
    const std::string address = stageViewAddress(row->prefabName);
    kestle::Handle<stageBase> self(this);
    // Each load carries its own number. Code that gives up on a load raises the counter, and the
    // answer then finds a different number and returns before it builds anything or touches the
    // flags of a newer load.
    const int serial = ++nextViewLoadSerial;
    fetchView(address, [self, address, serial](std::shared_ptr<kestle::Template> t) {
        auto* s = self.get();
        if (!s || serial != s->nextViewLoadSerial) return; // given up on, or for a view since cleared
        s->bLoadingNextStageView = false;
        kestle::GameObject* view = t ? t->instantiate(&s->gameObject()) : nullptr;
        if (!view) {
            s->bNextStageViewMissing = true;
            kestle::Log::error("stageBase: next stage view " + address + " could not be loaded");
            return;
        }
        auto* hole = s->holeReal();
        // The hole's size at this moment fixes the scale and the distance of the next view, so
        // that the view looks to the grown hole as a normal one does to a hole of scale 1.
        const float holeScale = hole ? hole->transform().localScale().x : 1.0f;
        const float endZ = s->worldOf(s->currStageViewObject.get(), kEndMarker).z;
        // The marker's offset from its own root is wanted, not its world position, and it has to
        // be measured before the view is moved and scaled below, since placeNextView applies the
        // scale itself.
        const float startZ = s->worldOf(view, kStartMarker).z - view->transform().position().z;
        const NextViewPlacement at = placeNextView(endZ, startZ, holeScale);
        view->transform().setPosition(at.position);
        view->transform().setLocalScale(glm::vec3(at.scale));
        s->nextStageViewObject = kestle::Handle<kestle::GameObject>(view);
        s->nextStageViewTemplate = t;
        s->prepareView(view);
        // The border stays hidden while this is only the next view; arriveAtNextView shows it
        // again.
        if (auto* lv = s->viewScript(view)) setActive(lv->mapBorderObject, false);
        if (mgrVideoRecorder::isSupportRecord() && db::cop_db::b_result_show_video_share == 1 &&
            mgrVideoRecorder::recordStatus == mgrVideoRecorder::RECORD_STATUS::PRE_RECORD) {
            mgrVideoRecorder::startRecordGameVideo();
            QKEventDispatcher::DispatchEvent("MSG_REFRESH_MAIN_SHARE_VIDEO_STATUS");
        }
    });
}

// --- progress and letters ----------------------------------------------------------------

void stageBase::onEatedProgress(float p) {
    const int mode = mgrGame::usingModeId;
    // In this mode progress matters only when it changes the hole's scale level. Otherwise the
    // method ends here, and the letters check below is not reached either.
    if (mode == kVersusMode) {
        if (!calculateDuiZhanHoleScaleLevel()) return;
        adaptHoleScale(true, false, false);
    }
    auto row = mgrGame::getStageViewDataByStageId(mgrGame::getCurrStageId());
    if (!row) return;
    // Not during a move: the stage has advanced by then, so "next" would be one too far.
    if (p >= float(row->showNextStageEatedPercent) && mode != kVersusMode && !bMovingToNext) loadNextStageView();
    // For a row with 60 for the preload and 90 for the letters, a progress of 70 starts the
    // preload and stops here, while 95 goes on to the letters.
    if (p < float(row->showNextWordEatedPercent)) return;
    if (gameplay::isBossMode(mode)) {
        QKEventDispatcher::DispatchEvent("MSG_FISH_BOSS_EATED_ALL_OBJECT");
        return;
    }
    auto* lv = viewScript(currStageViewObject.get());
    if (!lv) return;
    auto* letters = lv->nextContainerObject.get();
    // An active letters container means they were shown by an earlier message, so the indicator
    // and the letters are not switched on again with each further bite.
    if ((letters && letters->activeSelf()) || bMovingToNext) return;
    if (mode != kVersusMode) {
        if (letters) letters->setActive(true);
        if (auto* hole = holeReal()) hole->changeNextIndicateState(true, false);
        // A row that shows its letters before its preload percentage still gets its
        // next view before the stage can end.
        loadNextStageView();
    }
    for (auto* letter : currStageViewObject->getComponentsInChildren<EatableNextScript>(true)) letter->bTornado = row->bTornado;
}

void stageBase::onNextEated(EatableNextScript* letter) {
    // Only the first letter starts the clocks; later ones just raise the count. Both clocks are
    // read at the same moment because isStageEndDue compares the time passed on each.
    if (nextEatedCount == 0) {
        startNextObjectEatedTime = Tools::nowSecond();
        startNextObjectEatedRealTime = kestle::Time::realtimeSinceStartup();
    }
    ++nextEatedCount;
    nextWordObjectList.push_back(kestle::Handle<EatableNextScript>(letter));
}

// Letters that went with their view leave empty handles in the list, which are skipped. Clearing
// the list does not reset nextEatedCount; callers that start a new stage do that themselves.
void stageBase::cleanEatedNextObjectList() {
    for (auto it = nextWordObjectList.rbegin(); it != nextWordObjectList.rend(); ++it)
        if (auto* letter = it->get()) kestle::destroy(&letter->gameObject());
    nextWordObjectList.clear();
}

// --- the stage end -----------------------------------------------------------------------

void stageBase::startMoveToNext() {
    // Set before anything else, as it stops the joystick movement and keeps onEatedProgress from
    // preloading once the stage number has moved on.
    bMovingToNext = true;
    const int move = ++moveToNextSerial;
    // Read before finishStage, after which the current stage is the following one. The result
    // panel pays for the stage just finished, so the old number is carried along.
    const int oldStageId = mgrGame::getCurrStageId();
    mgrGame::finishStage(oldStageId);
    kestle::Log::info("stage: stage " + std::to_string(oldStageId) + " of mode " + std::to_string(mgrGame::usingModeId) +
                      " ended, money " + MoneyAddTextScript::formatMantissa(mgrGame::getPlayerItemMoney().pirce) +
                      mgrGame::getPlayerItemMoney().unit);
    QKEventDispatcher::DispatchEvent("MSG_START_MOVE_TO_NEXT");
    for (auto* view : {currStageViewObject.get(), nextStageViewObject.get()})
        if (auto* lv = viewScript(view)) {
            setActive(lv->mapBorderObject, false);
            setActive(lv->nextContainerObject, false);
        }
    if (auto* hole = holeReal()) hole->changeNextIndicateState(false, true);
    auto* lv = viewScript(currStageViewObject.get());
    const bool showResult = db::cop_db::b_show_result_ui == 1;
    auto* role = mainRole.get();
    kestle::Handle<stageBase> self(this);

    // The bridge is raised by its own sequence beside the hole's move. The view may be destroyed
    // before the callback fires, hence the handle and the check inside it.
    if (lv && lv->brigeObject) {
        kestle::Handle<kestle::GameObject> brige = lv->brigeObject;
        auto seq = tween::sequence();
        seq->appendInterval(kMoveDur - kBridgeLead)->appendCallback([brige] {
            auto* b = brige.get();
            if (!b) return;
            b->setActive(true);
            if (auto* script = b->getComponent<BrigeScript>()) script->showBrige();
        });
        seq->setTarget(kestle::Handle<kestle::Object>(&brige->transform()));
    }
    // With the result panel the hole drives in two legs, one second to the letters and one to the
    // bridge, and stops there. The last leg is started by continueToNextView once the panel is
    // done. Without a letters container the first leg stays on the spot.
    if (showResult && role && lv) {
        const glm::vec3 letters = lv->nextContainerObject ? lv->nextContainerObject->transform().position() : role->transform().position();
        const glm::vec3 bridge = lv->brigeObject ? lv->brigeObject->transform().position() : letters;
        auto seq = tween::sequence();
        seq->append(tween::move(role->transform(), letters, kMoveDur)->setEase(tween::Ease::Linear))
            ->append(tween::move(role->transform(), bridge, 1.0f)->setEase(tween::Ease::Linear))
            ->appendCallback([self, oldStageId, move] {
                auto* s = self.get();
                if (!s) return;
                // A panel's callback after the move was given up does nothing.
                auto next = [self, move] {
                    if (auto* s2 = self.get(); s2 && s2->moveToNextSerial == move) s2->continueToNextView(true, 0);
                };
                // In this mode the win banner comes first and its callback opens the result panel,
                // which in turn runs next. When the banner isn't registered, the result panel
                // opens directly.
                if (mgrGame::usingModeId == kVersusMode &&
                    ProgressPanels::isRegistered(stage_panels::PANEL_DUI_ZHAN_SUC)) {
                    ProgressPanels::openPanel(stage_panels::PANEL_DUI_ZHAN_SUC, PanelDuiZhanSucContext{[self, oldStageId, next] {
                        if (auto* s2 = self.get()) s2->openResult(oldStageId, next);
                    }});
                } else {
                    s->openResult(oldStageId, next);
                }
            });
        // Tying the sequence to the hole's transform lets abortMoveToNext stop the legs and the
        // callback behind them with a single kill.
        seq->setTarget(kestle::Handle<kestle::Object>(&role->transform()));
        return;
    }
    // Reached when no result is shown or the hole or view script is missing. The hole has not
    // moved yet, so continueToNextView gets false and adds the leg to the letters itself.
    if (mgrGame::usingModeId == kVersusMode && ProgressPanels::isRegistered(stage_panels::PANEL_DUI_ZHAN_SUC)) {
        ProgressPanels::openPanel(stage_panels::PANEL_DUI_ZHAN_SUC, PanelDuiZhanSucContext{[self, move] {
            if (auto* s = self.get(); s && s->moveToNextSerial == move) s->continueToNextView(false, 0);
        }});
        return;
    }
    continueToNextView(showResult, 0);
}

// The reward is ten times the price found for the finished stage, so a price of 3 is passed on as
// 30 with its unit; without a price it is a default ItemMoney. The continuation goes to the panel
// or is run here, not both.
void stageBase::openResult(int oldStageId, std::function<void()> continuation) {
    auto price = mgrGame::getItemMoneyPriceByStageAndItemType(mgrGame::getShowingStageId(oldStageId), 3, 1);
    const ItemMoney reward = price ? mgrGame::adaptItemMoneyPrice(price->pirce * 10, price->unit) : ItemMoney{};
    // Without the result panel (not registered in this build) the round goes on unpaid
    // rather than stopping on the bridge.
    if (!ProgressPanels::openPanel(stage_panels::PANEL_RESULT_SUCCESS, PanelResultSuccessContext{reward, continuation}))
        continuation();
}

// Ends in one of three ways: drive into the next view, poll until a running load is settled and
// come back here, or fall back to the current stage's view.
void stageBase::continueToNextView(bool showResult, int) {
    auto* next = nextStageViewObject.get();
    if (!next) {
        // Still loading: wait for it (or its failure) for a while.
        if (bLoadingNextStageView && !bNextStageViewMissing) {
            kestle::Handle<stageBase> self(this);
            const float since = kestle::Time::realtimeSinceStartup();
            const int serial = nextViewLoadSerial;
            // Checked every frame, and the timer is owned by the controller's object. It goes on
            // only while the view is absent, the load has not failed and the limit is not reached.
            // Real time is used, so a paused or slowed game does not stretch the wait.
            Timer::callLoopFrame([self, since, serial, showResult](Timer& poll) {
                auto* s = self.get();
                if (!s) return;
                if (serial != s->nextViewLoadSerial || !s->bMovingToNext) {
                    poll.stop(); // the move was given up (mode change, start page)
                    return;
                }
                const bool waited = kestle::Time::realtimeSinceStartup() - since >= kNextViewWaitSeconds;
                if (!s->nextStageViewObject && !s->bNextStageViewMissing && s->bLoadingNextStageView && !waited) return;
                // The poll stops before the move goes on. The view is there now, so the repeated
                // call passes the waiting branch and cannot start a second poll.
                poll.stop();
                if (s->nextStageViewObject) {
                    s->continueToNextView(showResult, 0);
                } else {
                    if (waited) kestle::Log::warning("stageBase: the next stage view did not arrive in time");
                    s->fallBackToCurrentView();
                }
            }, Timer::Owner(&gameObject()));
            return;
        }
        fallBackToCurrentView();
        return;
    }
    // This mode begins each stage with the smallest hole, so the load and the growth are dropped
    // before the hole drives in.
    if (mgrGame::usingModeId == GAME_MODE_TYPE::JieMi) {
        cleanEatedNextObjectList();
        clearHoleLoad();
        tryAdaptDonutHoleScale(true);
        mgrGame::setHoleRealScaleLevel(0);
        doDonutHoleScale(0, false);
    }
    auto* role = mainRole.get();
    // With no hole to move there is nothing to wait for. Arriving at once still swaps the views
    // and brings up the continue button.
    if (!role) {
        arriveAtNextView();
        return;
    }
    kestle::Handle<stageBase> self(this);
    auto seq = tween::sequence();
    // With the result shown, the hole already stands at the bridge and only the 3 s leg is left.
    // Without it the letters leg comes first, 1 + 3 = 4 s in all.
    if (!showResult) {
        auto* lv = viewScript(currStageViewObject.get());
        const glm::vec3 letters =
            lv && lv->nextContainerObject ? lv->nextContainerObject->transform().position() : role->transform().position();
        seq->append(tween::move(role->transform(), letters, kMoveDur)->setEase(tween::Ease::Linear));
    }
    seq->append(tween::move(role->transform(), next->transform().position(), kMoveDur1)->setEase(tween::Ease::Linear))
        ->appendCallback([self] {
            if (auto* s = self.get()) s->arriveAtNextView();
        });
    seq->setTarget(kestle::Handle<kestle::Object>(&role->transform()));
}

// Running tweens are ended before the view is destroyed, as they would otherwise keep working on
// transforms that no longer exist. Without a view it does nothing, so it can be called in any
// state.
void stageBase::destroyCurrentViewForNext() {
    auto* view = currStageViewObject.get();
    if (!view) return;
    tween::kill(view->transform());
    // Machines of the view finish their animations before they go.
    for (const char* name : {"MoneyMachine", "UpgradeArea"})
        if (auto* machine = view->findInChildren(name)) tween::killTarget(&machine->transform(), true);
    if (auto* machine = view->getComponentInChildren<MoneyMachineScript>(true))
        tween::killTarget(&machine->transform(), true);
    destroyNow(currStageViewObject);
}

void stageBase::arriveAtNextView() {
    mgrGame::donutCameraStep = 0;
    cleanEatedNextObjectList();
    auto* next = nextStageViewObject.get();
    if (auto* lv = viewScript(next)) setActive(lv->mapBorderObject, true);
    // This is already the new stage, since finishStage ran when the move began. The statistics,
    // the row and the total below all belong to the view being entered.
    const int stageId = mgrGame::getCurrStageId();
    GameStatistics::statisOnStageStart(statisStageName(stageId), std::string("0"));
    nextEatedCount = 0;
    clearHoleLoad();
    applyBadPhoneStyle(next);
    auto row = mgrGame::getStageViewDataByStageId(stageId);
    const int total = countViewTotal(next, row && row->bTornado, true);
    if (auto* hole = holeReal()) hole->setStageTotalEatedCount(total);
    bLoadingNextStageView = false;
    bNextStageViewMissing = false;
    // Must come before the swap, as it destroys whatever currStageViewObject refers to. The next
    // handle is then emptied without destroying anything, because the same object is now the
    // current view.
    destroyCurrentViewForNext();
    currStageViewObject = nextStageViewObject;
    currStageViewTemplate = nextStageViewTemplate;
    nextStageViewObject = {};
    nextStageViewTemplate.reset();
    // bMovingToNext is still set here, so movement stays shut on two counts until onTouchContinue
    // clears both. The new view also keeps its far position and large scale until then. The
    // messages go out last, when their listeners can read the finished state.
    bWaitStartGame = true;
    kestle::Log::info("stage: stage " + std::to_string(mgrGame::getCurrStageId()) + " on " +
                      (currStageViewObject ? currStageViewObject->name() : std::string("?")) + ", waiting for continue");
    QKEventDispatcher::DispatchEvent("MSG_COMPLETE_MOVE_TO_NEXT");
    QKEventDispatcher::DispatchEvent("MSG_SHOW_CONTINUE_UI");
}

void stageBase::fallBackToCurrentView() {
    // No next view to drive into: the view of the stage now current (the one after the
    // finished stage) is loaded at the origin, and the player continues from there. When
    // that view cannot be loaded either, the view just played is built again from its
    // kept template, so there is always a view to play on.
    kestle::Log::warning("stageBase: no next stage view at the stage end, loading the current stage's view");
    auto played = currStageViewTemplate;
    destroyCurrentViewForNext();
    destroyNow(nextStageViewObject);
    nextStageViewTemplate.reset();
    bLoadingNextStageView = false;
    bNextStageViewMissing = false;
    ++nextViewLoadSerial; // a late next view is not wanted any more
    kestle::Handle<stageBase> self(this);
    loadCurrentStageView([self, played](bool loaded) {
        auto* s = self.get();
        if (!s) return;
        if (!loaded) {
            kestle::Log::warning("stageBase: building the view just played again for the stage after it");
            // The old scenery gets the row of the stage now current, so light, ambient colours and
            // tornado flags follow the new stage although the prefab is that of the one before.
            s->installCurrentView(played, mgrGame::getStageViewDataByStageId(mgrGame::getCurrStageId()));
        }
        s->nextEatedCount = 0;
        s->cleanEatedNextObjectList();
        resetViewPlacement(s);
        s->bWaitStartGame = true;
        QKEventDispatcher::DispatchEvent("MSG_COMPLETE_MOVE_TO_NEXT");
        QKEventDispatcher::DispatchEvent("MSG_SHOW_CONTINUE_UI");
    });
}

// Hole and camera rig go to the origin together, where resetViewPlacement has put the view.
// adaptRealHolePosition comes last because it works from the root's new position.
void stageBase::resetHoleAndCamera() {
    if (auto* role = mainRole.get()) role->transform().setPosition(glm::vec3(0.0f));
    if (auto* rig = mainCameraObject.get()) rig->transform().setPosition(glm::vec3(0.0f));
    if (auto* root = mainRoleScript.get()) root->adaptRealHolePosition();
}

void stageBase::onTouchContinue() {
    // A touch at any other time is ignored; otherwise it would throw the hole back to the origin
    // in the middle of play.
    if (!bWaitStartGame) return;
    bMovingToNext = false;
    startNextObjectEatedTime = 0;
    mgrGame::donutAdTipLookFlagDict.clear();
    // View, hole and camera jump within one call, so no frame shows them apart. A view at z 156.5
    // with scale 4 goes to 0 with scale 1, and adaptHoleScale below sets the hole's size to match.
    resetViewPlacement(this);
    resetHoleAndCamera();
    if (auto* hole = holeReal()) {
        hole->hideXuanFengEff();
        hole->hideShaChenBaoEff();
    }
    mgrGame::resetFishBossStagingAppendHoleScaleLevel();
    mgrGame::resetFishBossStagingAppendHoleSpeedLevel();
    adaptHoleScale(false, false, false);
    if (auto* lv = viewScript(currStageViewObject.get())) lv->adaptCamera();
    bWaitStartGame = false;
    // The camera follows this target. Left at its old value, it would pull the camera back towards
    // the far side of the bridge after the jump to the origin.
    cameraTargetPos = glm::vec3(0.0f);
}

// --- mode change, reset, start page -----------------------------------------------------

void stageBase::abortMoveToNext() {
    // The kill also drops the callback at the end of the leg, so no arrival follows. The current
    // view is left alone: the callers replace or destroy it next.
    if (auto* role = mainRole.get()) tween::kill(role->transform());
    destroyNow(nextStageViewObject);
    nextStageViewTemplate.reset();
    bLoadingNextStageView = false;
    bNextStageViewMissing = false;
    // The two counters cancel different things: this one a late load and the wait poll, the next
    // one the callbacks of panels that are still open.
    ++nextViewLoadSerial;
    ++moveToNextSerial;
    bMovingToNext = false;
    bWaitStartGame = false;
}

void stageBase::onGameModeChanged() {
    Director::showWait(kLoadingStageRouter);
    // A mode change on the bridge (or while waiting for continue) gives up that move.
    if (bMovingToNext || bWaitStartGame) abortMoveToNext();
    // A load cannot be cut short, so the change is only noted. Several changes during one load
    // become a single later one, which reads the mode in use at that time.
    if (bLoadingCurrStageView) {
        // Served when the running load ends, so its wait is hidden by its own finish.
        bModeChangePending = true;
        return;
    }
    loadForFinish(true);
}

void stageBase::onStageRefresh() {
    // A next view still loading does not hold the reset back (a stage without a next row
    // keeps its preload flag set): that load is dropped, and the preload starts afresh.
    if (bMovingToNext || bLoadingCurrStageView) return;
    // The view's tweens are brought to their end before it is destroyed, so they don't run on a
    // dead transform.
    if (auto* view = currStageViewObject.get()) tween::kill(view->transform(), true);
    destroyNow(currStageViewObject);
    destroyNow(nextStageViewObject);
    nextStageViewTemplate.reset();
    bLoadingNextStageView = false;
    bNextStageViewMissing = false;
    ++nextViewLoadSerial;
    loadForFinish(false);
}

void stageBase::loadForFinish(bool modeChange) {
    kestle::Handle<stageBase> self(this);
    loadCurrentStageView([self, modeChange](bool loaded) {
        auto* s = self.get();
        if (!s) return;
        if (!loaded) {
            // Nothing to finish; the wait goes all the same, and a mode change that
            // met this load is served now.
            if (modeChange) Director::hideWait(kLoadingStageRouter);
            // The flag is cleared before the call, since onGameModeChanged may set it again for a
            // newer change, and that must not be wiped out afterwards.
            if (s->bModeChangePending) {
                s->bModeChangePending = false;
                s->onGameModeChanged();
            }
            return;
        }
        // The timer belongs to the controller's object, and the handle is checked again when it
        // fires, because the controller may go during the delay.
        Timer::callLater(kFinishDelay, [self, modeChange] {
            if (auto* s2 = self.get()) s2->finishViewLoad(modeChange);
        }, Timer::Owner(&s->gameObject()));
    });
}

void stageBase::finishViewLoad(bool modeChange) {
    auto* root = mainRoleScript.get();
    auto* holeObj = root ? root->holeSceneObject.get() : nullptr;
    if (modeChange) {
        Director::hideWait(kLoadingStageRouter);
        if (holeObj) holeObj->setActive(true);
    }
    cleanEatedNextObjectList();
    nextEatedCount = 0;
    clearHoleLoad();
    if (auto* hole = holeReal()) {
        hole->refreshStageMachine();
        if (modeChange) hole->adaptMode();
    }
    bMovingToNext = false;
    startNextObjectEatedTime = 0;
    if (modeChange) {
        mgrGame::donutAdTipLookFlagDict.clear();
        mgrGame::donutCameraStep = 0;
    }
    resetViewPlacement(this);
    if (modeChange)
        if (auto* role = mainRole.get()) role->setActive(true);
    resetHoleAndCamera();
    // These modes place the hole and camera themselves, so this has to follow resetHoleAndCamera,
    // which would move both back to the origin.
    if (mgrGame::usingModeId == 18 || mgrGame::usingModeId == 19)
        if (auto* v = viewScript(currStageViewObject.get())) v->adaptHolePosAndCamera();
    adaptHoleScale(false, false, false);
    if (modeChange) tryAdaptDonutHoleScale(true);
    // Comes after the hole was switched on and put at the origin, because in the coin-shoot mode
    // it hides the hole again and moves it and the camera rig elsewhere.
    tryAdaptCoinShoot();
    bWaitStartGame = false;
    // A mode change that met this load runs now, for the mode then in use.
    if (bModeChangePending) {
        // Cleared first, so that the change it starts is not taken for a second waiting one when
        // that load finishes.
        bModeChangePending = false;
        onGameModeChanged();
    }
}

void stageBase::onBackToStartPage() {
    adaptHoleScale(false, false, false);
    nextEatedCount = 0;
    if (holeReal()) {
        cleanEatedNextObjectList();
        clearHoleLoad();
        holeReal()->bMoneyMachineHited = false;
    }
    // The move is given up before the current view goes, so no leg or late load can bring a view
    // back onto the start page. With no current view, movement stays off.
    abortMoveToNext();
    destroyCurrentViewForNext();
    resetHoleAndCamera();
    if (auto* root = mainRoleScript.get())
        if (auto* hole = root->holeSceneObject.get()) {
            hole->transform().setPosition(glm::vec3(0.0f));
            // The hole's object stays hidden until a mode change has loaded its view;
            // finishViewLoad switches it on again in that case only, not after a reset.
            hole->setActive(false);
        }
}

void stageBase::tryAdaptCoinShoot() {
    if (mgrGame::usingModeId != GAME_MODE_TYPE::CoinShoot) return;
    if (auto* role = mainRole.get()) role->setActive(false);
    if (auto* cam = mainCamera()) {
        auto& t = cam->transform();
        glm::vec3 e = t.localEulerAngles();
        // Only the tilt and the local y and z are replaced; the other angles and the local x keep
        // the values they had.
        e.x = 55.72f;
        t.setLocalEulerAngles(e);
        t.setLocalPosition({t.localPosition().x, 13.69f, -9.39f});
    }
    auto* view = viewScript(currStageViewObject.get());
    if (!view) return;
    if (auto* units = view->coinShootRoot()) {
        // Hole and camera rig both go to the units' position. The camera hangs under the rig, so
        // the offset set above holds relative to that place.
        const glm::vec3 at = units->transform().position();
        if (auto* role = mainRole.get()) role->transform().setPosition(at);
        if (auto* rig = mainCameraObject.get()) rig->transform().setPosition(at);
    }
    // Run last, when the hole and camera already stand where the stage is to be played.
    view->initStage();
}
