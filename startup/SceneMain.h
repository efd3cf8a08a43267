// The main scene: loads the 3D scene "Assets/Game/SceneMain.kestle" (it replaces the
// first scene; Main, the bridge objects and the UI stay) and opens the main game panel
// PanelGame once, without a context. This is where start-up ends.
// A main scene that does not load within StartupTimeouts::mainScene, or not at all, is
// logged and shown as a toast; so is a main game panel that cannot be built.
#pragma once
#include "framework/task/TaskManager.h"
#include "framework/view/IDirectorScene.h"

#include <any>
#include <memory>

class SceneMain : public IDirectorScene {
public:
    static constexpr const char* SCENE_ADDRESS = "Assets/Game/SceneMain.kestle";
    static constexpr const char* SCENE_NAME = "SceneMain";
    static constexpr const char* LOAD_FAILED_TEXT = "加载失败";

    // Set when the main scene has been entered (tests and the benchmark read it).
    static inline bool entered = false;

    std::shared_ptr<TaskManager> getTaskManager() override;
    void onEnter(const std::any& param) override;
    void onExit() override {}

    static void reset() { entered = false; }
};
