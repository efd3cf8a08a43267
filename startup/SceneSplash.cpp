/*
 * Builds the ordered start-up task list and supplies the steps that bring the services up. Steps
 * that wait for the SDK or the channel poll through waitFor, which reports success even on a
 * timeout, so a silent service delays the list without failing it. Order matters: the handshake
 * comes after the SDK gate, and consent is decided after the save record and the channel
 * information. Entering the scene starts toasts and downloads and registers the handler that moves
 * on to SceneMain.
 */
#include "startup/SceneSplash.h"

#include "startup/Main.h"
#include "startup/PreloadAllResource.h"
#include "startup/SceneMain.h"
#include "startup/StartupTimeouts.h"
#include "startup/mgrDebug.h"
#include "ui/panels/PanelPrivacyTip.h"
#include "ui/panels/PanelWait.h"
#include "ui/panels/PrivacyConsent.h"
#include "ui/panels/ViewTipItem.h"

#include "framework/config/CfgLoader.h"
#include "framework/config/db.h"
#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/mgrSound.h"
#include "framework/record/FileRecord.h"
#include "framework/res/QKWebRequest.h"
#include "framework/res/mgrDownload.h"
#include "framework/timer/Timer.h"
#include "framework/view/Director.h"
#include "framework/view/ExportViewTool.h"
#include "framework/view/ViewBase.h"
#include "platform/kestle/Application.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Time.h"
#include "platform/tween/Tweens.h"
#include "progress/guide/mgrGuide.h"
#include "progress/mAutoIncreaseItem.h"
#include "progress/mItem.h"
#include "progress/mgrGame.h"
#include "progress/sign/mgrInviteReward.h"
#include "progress/sign/mgrSign.h"
#include "progress/video/mgrVideoRecorder.h"
#include "services/adv/mgrAdv.h"
#include "services/channel/mgrSdk.h"
#include "services/sdk/SdkBridge.h"
#include "services/statistics/GameStatistics.h"

namespace {

// A step that loads one UI package and resolves when it has answered.
TaskManager::Step packageStep(const std::string& address) {
    return [address](SuccessCallback done) { ViewBase::loadPackage(address, [done](bool ok) { done(ok); }); };
}

// Tests `ready` every `interval` (every frame for 0) until it holds, then resolves true;
// after `timeout` seconds logs `late` and resolves true all the same.
void waitFor(float interval, float timeout, std::function<bool()> ready, std::string late, SuccessCallback done) {
    // Unscaled time keeps the limit independent of the game's time scale. With a start at 3.0 and
    // a timeout of 2.0, the first check at or after 5.0 gives up.
    const float started = kestle::Time::unscaledTime();
    auto check = [ready, started, timeout, late, done](Timer& self) {
        // The answer is tested before the clock, so one that arrives on the very check where the
        // time runs out still counts and logs nothing.
        if (ready()) {
            self.stop();
            done(true);
            return;
        }
        if (kestle::Time::unscaledTime() - started >= timeout) {
            self.stop();
            kestle::Log::warning(late);
            done(true);
        }
    };
    if (interval <= 0) Timer::callLoopFrame(check);
    else Timer::callLoop(interval, check);
}

kestle::GameObject* mainObject() { return Main::Inst ? &Main::Inst.get()->gameObject() : nullptr; }

// For log texts: the cast drops the fraction, so 2.5 reads as "2 s".
std::string seconds(float s) { return std::to_string(static_cast<int>(s)) + " s"; }

// A "/c/setVersion" sent before the SDK had started finds no listener there and is lost;
// once the SDK allows the start, the handshake is sent again (unless it was answered
// meanwhile), so channel information that comes late is still applied.
void resendVersionWhenStarted() {
    const float started = kestle::Time::unscaledTime();
    Timer::callLoopFrame([started](Timer& self) {
        // Polling ends once the channel has answered, or after 120 seconds so that an SDK that
        // never starts does not leave the loop running. This outlasts the step's own wait, 2
        // seconds by default, so the loop can still be at work when later steps run.
        if (mgrSdk::isChnResult || kestle::Time::unscaledTime() - started > 120.0f) {
            self.stop();
            return;
        }
        if (!SdkBridge::isAllowStartGame()) return;
        // Stopped before sending, so the handshake is repeated once and not on each following
        // frame.
        self.stop();
        kestle::Log::info("SceneSplash: the SDK started after \"/c/setVersion\"; sending it again");
        mgrSdk::setVersion();
    });
}

} // namespace

const std::vector<std::string>& SceneSplash::templateAddresses() {
    static const std::vector<std::string> a = {
        "Assets/Game/res/holeDependent/man.prefab",        "Assets/Game/res/holeDependent/zai.prefab",
        "Assets/Game/res/holeDependent/sheng.prefab",      "Assets/Game/res/holeDependent/ji.prefab",
        "Assets/Game/res/holeDependent/holeCollider.prefab", "Assets/Game/res/holeDependent/HoleController.prefab",
        "Assets/Game/res/holeDependent/HoleCover.prefab",  "Assets/Game/res/holeDependent/HoleKapak.prefab",
        "Assets/Game/res/playerHole.prefab",               "Assets/Game/res/Grinder.prefab",
        "Assets/Game/res/next.prefab",                     "Assets/Game/res/UpgradeArea.prefab",
        "Assets/Game/res/Yuanbao.prefab",                  "Assets/Game/res/Money.prefab",
        "Assets/Game/res/moneyAddText.prefab",             "Assets/Game/res/stage/stage01.prefab",
    };
    return a;
}

std::shared_ptr<TaskManager> SceneSplash::getTaskManager() {
    auto task = std::make_shared<TaskManager>("", false);
    for (const auto& t : templateAddresses()) task->addPrefab(t);
    task->addCall(packageStep("Assets/Game/wexa/base/base"));
    task->addCall(initNative);
    task->addCall(initFileRecord);
    task->addCall(initGameCfg);
    task->addCall(initBaseModule);
    // Appends its steps to this same list. It has to follow initBaseModule, whose handshake brings
    // the remote configuration that decides whether anything is preloaded.
    PreloadAllResource::preLoadRes(*task);
    task->addCall(initManager);
    task->addCall(packageStep("Assets/Game/wexa/modeBtn/modeBtn"));
    task->addCall(packageStep("Assets/Game/wexa/hubhd/hubhd"));
    task->addCall(packageStep("Assets/Game/wexa/pgame/pgame"));
    task->addCall(enterPrivacyTip);
    curTask = task;
    return task;
}

void SceneSplash::initNative(SuccessCallback done) {
    QKWebRequest::Init();
    SdkBridge::init();
    // An interval of 0 tests the gate every frame, so the list moves on as soon as the SDK allows
    // it.
    waitFor(0, StartupTimeouts::nativeStart, [] { return SdkBridge::isAllowStartGame(); },
            "SceneSplash.initNative: the SDK did not allow the start within " + seconds(StartupTimeouts::nativeStart) +
                "; going on",
            std::move(done));
}

void SceneSplash::initFileRecord(SuccessCallback done) {
    // The result is dropped on purpose of the step's contract: a save record that fails to
    // initialise does not fail the list.
    FileRecord::init([done](bool) { done(true); });
}

void SceneSplash::initGameCfg(SuccessCallback done) {
    kestle::Application::setTargetFrameRate(60);
    GameStatistics::init();
    // Here the loader's result is passed on, unlike in initFileRecord, so a configuration that
    // does not load is reported to the list as a failed step.
    CfgLoader::init([done](bool ok) {
        kestle::Log::info("---------------initGameCfg callback");
        done(ok);
    });
    tween::Manager::inst().setCapacity(1250, 312);
}

void SceneSplash::initBaseModule(SuccessCallback done) {
    kestle::Log::info("---------------initBaseModule callback");
    // Without a Main instance the components are skipped, but the handshake below is still sent.
    if (auto* main = mainObject()) {
        main->addComponent<mItem>();
        main->addComponent<mAutoIncreaseItem>();
        main->addComponent<mgrAdv>();
    }
    mgrSdk::setVersion();
    // The gate can still be closed here, because initNative goes on after its timeout; only then
    // is the resend loop needed.
    if (!SdkBridge::isAllowStartGame()) resendVersionWhenStarted();
    // At 0.05 seconds a check, the default limit of 2 seconds allows about 40 checks.
    waitFor(0.05f, StartupTimeouts::channelInfo, [] { return mgrSdk::isChnResult; },
            "SceneSplash.initBaseModule: no channel information within " + seconds(StartupTimeouts::channelInfo) +
                " of \"/c/setVersion\"; going on with the built-in remote configuration",
            std::move(done));
}

void SceneSplash::initManager(SuccessCallback done) {
    if (auto* main = mainObject()) {
        main->addComponent<mgrSound>();
        main->addComponent<mgrDebug>();
        main->addComponent<mgrVideoRecorder>();
        main->addComponent<mgrGuide>();
        main->addComponent<mgrGame>();
        // An instance may exist before this step; the test keeps a second one from being added
        // beside it.
        if (!mgrDownload::Inst) main->addComponent<mgrDownload>();
        main->addComponent<mgrSign>();
        main->addComponent<mgrInviteReward>();
    }
    done(true);
}

void SceneSplash::enterPrivacyTip(SuccessCallback done) {
    // The save record and the channel's remote configuration are in: the hold on
    // statistics uploads and ad requests is decided now.
    PrivacyConsent::decide();
    if (PrivacyConsent::isPending()) {
        // The callback's result is ignored, so a panel that cannot be opened does not hold up the
        // list. The return leaves done to that callback; falling through would call it twice.
        Director::openPanel<PanelPrivacyTip>({}, [done](bool) { done(true); });
        return;
    }
    done(true);
}

void SceneSplash::onEnter(const std::any&) {
    // Without row 10001 the default click sound is left as it was.
    if (auto row = db::sound_db("10001")) ExportViewTool::setDefaultClickSound(row->fileName);
    ViewTipItem::init();
    mgrDownload::startDownload();
    mgrSdk::startAllLaterMsg();
    // The calls above repeat on each enter, but the handler must be registered once: a second
    // registration would run the main scene twice for one message.
    if (s_mainSceneHandler) return;
    s_mainSceneHandler = true;
    QKEventDispatcher::RegisterCommonEvent(BASE_MSG::WAIT_LOADING_CLOSE,
                                           [](const std::any&) { Director::runScene<SceneMain, PanelWait>(); });
}

// Clears the flag without unregistering the handler, so the dispatcher has to be cleared as well
// before the next enter.
void SceneSplash::reset() { s_mainSceneHandler = false; }
