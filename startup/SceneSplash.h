// The splash scene: its task list prepares every service behind the loading panel (the
// object templates of the hole and the base stage, the "base" package, the SDK start
// gate, the save record, the configuration, the base modules and the channel
// handshake, the preload steps, the managers, the mode packages and the consent step);
// its enter starts the toasts and background downloads, replays held SDK messages and
// runs the main scene when the loading panel says "WAIT_LOADING_CLOSE".
//
// The SDK start gate and the channel handshake wait at most StartupTimeouts::nativeStart
// and ::channelInfo seconds; then they log and the list goes on with the built-in
// settings, so a silent channel still reaches the main scene.
#pragma once
#include "framework/task/TaskManager.h"
#include "framework/view/IDirectorScene.h"

#include <any>
#include <memory>
#include <string>
#include <vector>

class SceneSplash : public IDirectorScene {
public:
    std::shared_ptr<TaskManager> curTask;

    // The 16 object templates loaded first, in order.
    static const std::vector<std::string>& templateAddresses();

    std::shared_ptr<TaskManager> getTaskManager() override;
    void onEnter(const std::any& param) override;
    void onExit() override {}

    static void initNative(SuccessCallback done);
    static void initFileRecord(SuccessCallback done);
    static void initGameCfg(SuccessCallback done);
    static void initBaseModule(SuccessCallback done);
    static void initManager(SuccessCallback done);
    static void enterPrivacyTip(SuccessCallback done);

    // Tests: "WAIT_LOADING_CLOSE" not yet taken.
    static void reset();

private:
    static inline bool s_mainSceneHandler = false;
};
