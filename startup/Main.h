// Main: the behaviour on the first scene's object "Main" that brings the game up, once
// per process, and pumps the game's message bus every frame.
//
// Start road: the SDK bridge and mgrSdk ("/c/getBaseChannelInfo"), the asset-bundle
// manifest "StreamingAssets", a wait for portrait orientation (checked every 0.1 s, then
// 0.5 s more), startGame (UI scale for 576 x 1024, Director layers, widget and loader
// classes, the preload recorder), then enterScene: the "load" package loads while the
// splash text counts up ("2%" ... "99%"), and the splash scene runs behind PanelLoading.
// SceneSplash and SceneMain take it from there.
//
// Before anything talks to the SDK, Main installs the consent hold: statistics uploads
// and ad requests wait until PrivacyConsent opens it. A manifest that does not arrive
// within StartupTimeouts::manifest is logged and start-up goes on without it.
#pragma once
#include "framework/timer/Timer.h"
#include "platform/kestle/Component.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Object.h"
#include "platform/kestle/Routine.h"

class Main : public kestle::Behaviour {
public:
    static constexpr const char* MANIFEST_BUNDLE = "StreamingAssets";
    static constexpr const char* LOAD_PACKAGE = "Assets/Game/wexa/load/load";

    static inline kestle::Handle<Main> Inst;
    static inline bool isInited = false;

    kestle::Handle<kestle::GameObject> readyObject;
    kestle::Handle<kestle::GameObject> readyWordObject;
    Timer currFontFakeTimer;

    void onBegin() override;
    void onFrame() override;

    void startGame();
    void enterScene();
    void loadFont() { enterScene(); }

    // The splash percentage now shown (0 before the count starts).
    int fakePercent() const { return fakePercent_; }

    // Tests: a new process (not inited, no instance, no hold installed).
    static void resetForTest();

private:
    static void installConsentHold();
    void onManifestLoaded();
    kestle::Routine orientationWait();
    kestle::Routine startLater();
    void onLoadPackage();

    int fakePercent_ = 0;
    bool manifestDone_ = false;
};
