/*
 * Brings the game up as a chain in which each step starts the next: manifest, orientation wait,
 * short delay, class and opener registration, load package, splash scene. The steps are linked by
 * callbacks and coroutines, so the flags isInited and manifestDone_ keep the chain from being
 * started twice. Callbacks from the asset loaders hold a handle to this object rather than a bare
 * pointer, and do nothing once it is gone.
 */
#include "startup/Main.h"

#include "startup/PreloadAllResource.h"
#include "startup/RegisterWex.h"
#include "startup/SceneSplash.h"
#include "startup/StartupTimeouts.h"
#include "startup/mgrDebug.h"
#if HOLE_DEBUG_TOOLS
#include "devtools/DeveloperTools.h"
#endif
#include "ui/panels/GamePanels.h"
#include "ui/panels/PanelGotNewSkin.h"
#include "ui/panels/PanelLoading.h"
#include "ui/panels/PanelResultSuccess.h"
#include "ui/panels/PanelThreeToOne.h"
#include "ui/panels/PanelUpgradeSuccessDialog.h"
#include "ui/panels/offers/OfferPanels.h"
#include "ui/panels/PanelWait.h"
#include "ui/panels/PrivacyConsent.h"
#include "ui/panels/mgrAlert.h"

#include "framework/event/QKEventDispatcher.h"
#include "framework/res/AppConst.h"
#include "framework/res/AssetBundleManager.h"
#include "framework/view/Director.h"
#include "framework/view/QKGLoader.h"
#include "framework/view/ViewBase.h"
#include "platform/kestle/Application.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/TextMesh.h"
#include "platform/kestle/Time.h"
#include "platform/wexa/Factory.h"
#include "platform/wexa/Root.h"
#include "qksdk/Statis/QKStatisManager.h"
#include "services/adv/mgrAdv.h"
#include "services/channel/mgrSdk.h"
#include "services/sdk/SdkBridge.h"
#include "services/statistics/GameStatistics.h"

KESTLE_COMPONENT(Main) {
    c.field("readyObject", &Main::readyObject);
    c.field("readyWordObject", &Main::readyWordObject);
}

// The three gates ask PrivacyConsent afresh at each call, so they need no update when consent is
// given. What was held back until then does need a push, which the onOpen handler gives to both
// statistics paths; ads have no such release call here.
void Main::installConsentHold() {
    QKSDK::Statis::QKStatisManager::uploadGate = [] { return PrivacyConsent::mayCollect(); };
    GameStatistics::sendGate = [] { return PrivacyConsent::mayCollect(); };
    mgrAdv::requestGate = [] { return PrivacyConsent::mayCollect(); };
    PrivacyConsent::onOpen([] {
        kestle::Log::info("PrivacyConsent: statistics and ads may start");
        GameStatistics::releaseHeld();
        QKSDK::Statis::QKStatisManager::releaseUploads();
    });
}

void Main::onBegin() {
    // The flag is static, so a second Main object returns here without replacing Inst or starting
    // another chain.
    if (isInited) return;
    isInited = true;
    Inst = kestle::Handle<Main>(this);
    kestle::dontDestroyOnLoad(&gameObject());
    PanelLoading::readyWordObject = readyWordObject;
    installConsentHold();
    mgrAlert::installChannelDialog();

    SdkBridge::init();
    gameObject().addComponent<mgrSdk>();
    mgrSdk::getBaseChannelInfo();
    kestle::Log::info("time:" + std::to_string(kestle::Time::time()));

    auto mgr = AssetBundleManager::Create();
    kestle::Handle<Main> self(this);
    mgr->Initialize(MANIFEST_BUNDLE, [self] {
        if (auto* m = self.get()) m->onManifestLoaded();
    });
    // Races with the manifest callback above. Whichever comes first sets manifestDone_, and the
    // later one finds it set, so a manifest that arrives after the time-out does not start the
    // game again.
    Timer::callLater(
        StartupTimeouts::manifest,
        [this] {
            if (manifestDone_) return;
            kestle::Log::error(std::string("Main: the asset-bundle manifest \"") + MANIFEST_BUNDLE + "\" did not load within " +
                               std::to_string(static_cast<int>(StartupTimeouts::manifest)) +
                               " s; start-up goes on and bundle loads will fail");
            onManifestLoaded();
        },
        Timer::Owner(this));
}

void Main::onFrame() { QKEventDispatcher::Update(); }

void Main::onManifestLoaded() {
    if (manifestDone_) return;
    manifestDone_ = true;
    startRoutine(orientationWait());
}

kestle::Routine Main::orientationWait() {
    while (true) {
        // The wait comes before the test, so even a device already in portrait spends 0.1 s here.
        // There is no upper limit: start-up stays in this loop until the orientation is exactly
        // Portrait.
        co_await kestle::wait(0.1f);
        if (kestle::Screen::orientation() == kestle::ScreenOrientation::Portrait) break;
    }
    startRoutine(startLater());
}

kestle::Routine Main::startLater() {
    kestle::Log::info("--------------startLater");
    co_await kestle::wait(0.5f);
    startGame();
}

// Everything the scenes look up by class or opener is registered here, before enterScene() begins
// loading, because the splash scene is run from the callback of that load.
void Main::startGame() {
    kestle::Log::info("------------------ startGame ------------------");
    wexa::Root::inst().setContentScaleFactor(576, 1024, wexa::ScreenMatchMode::MatchWidthOrHeight);
    Director::init();
    Director::setWaitPanel<PanelWait>();
    RegisterWex::registerClass();
    PanelResultSuccess::registerOpener();
    offer_panels::registerOpeners();
    PanelGotNewSkin::registerOpener();
    PanelThreeToOne::registerOpener();
    PanelUpgradeSuccessDialog::registerOpener();
    game_panels::registerOpeners();
#if HOLE_DEBUG_TOOLS
    devtools::install();
    mgrDebug::openDeveloperPanel = devtools::openDebugMain;
#endif
    wexa::Factory::setLoaderClass<QKGLoader>();
    PreloadAllResource::init();
    enterScene();
}

void Main::enterScene() {
    kestle::Log::info("--------------enterScene");
    kestle::TextMesh* text = nullptr;
    if (auto* ready = readyObject.get()) text = ready->getComponentInChildren<kestle::TextMesh>();
    // The count is only decoration: without a text object it is skipped and the package loads all
    // the same.
    if (text) {
        text->gameObject().transform().setLocalScale({1, 1, 1});
        fakePercent_ = 1;
        kestle::Handle<kestle::TextMesh> label(text);
        currFontFakeTimer = Timer::callLoop(
            0.1f,
            [this, label](Timer& self) {
                // The number is raised before it is shown, so the first tick turns 1 into "2%".
                // Reaching 99 takes 98 ticks, about 9.8 s, and the count then stops there; only
                // the package callback moves start-up on.
                ++fakePercent_;
                if (auto* t = label.get()) t->text = std::to_string(fakePercent_) + "%";
                if (fakePercent_ >= 99) {
                    self.stop();
                    currFontFakeTimer = Timer();
                }
            },
            Timer::Owner(&gameObject()));
    }
    kestle::Handle<Main> self(this);
    // The callback's bool is ignored, so start-up goes on whatever its value.
    ViewBase::loadPackage(LOAD_PACKAGE, [self](bool) {
        if (auto* m = self.get()) m->onLoadPackage();
    });
}

void Main::onLoadPackage() {
    // A package that loads in less than the 9.8 s of the count finds the timer still running, so
    // it is stopped before the splash objects are hidden.
    currFontFakeTimer.stop();
    currFontFakeTimer = Timer();
    if (auto* ready = readyObject.get()) {
        const auto& kids = ready->children();
        // Starts at 1, which leaves the first child of readyObject active while the others are
        // hidden.
        for (size_t i = 1; i < kids.size(); ++i) kids[i]->setActive(false);
    }
    Director::runScene<SceneSplash, PanelLoading>();
}

// Clears static state only. Members such as manifestDone_ and fakePercent_ keep their values, so a
// test needs a new Main object to go through start-up again.
void Main::resetForTest() {
    isInited = false;
    Inst = {};
    PanelLoading::readyWordObject = {};
    QKSDK::Statis::QKStatisManager::uploadGate = nullptr;
    GameStatistics::sendGate = nullptr;
    mgrAdv::requestGate = nullptr;
}
