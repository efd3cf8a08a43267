/*
 * Loads the main scene through a one-step task list, then opens the game panel on entry. The step
 * settles on whichever comes first, the loader's callback or a timer, and reports to the list
 * once. onEnter does not rely on that report: it looks the scene up by name and opens the panel
 * either way, so a missing scene leads to a toast.
 */
#include "startup/SceneMain.h"

#include "startup/Main.h"
#include "startup/StartupTimeouts.h"
#include "ui/hud/PanelGame.h"
#include "ui/panels/mgrAlert.h"

#include "framework/res/ResLoader.h"
#include "framework/timer/Timer.h"
#include "framework/view/Director.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Scene.h"

std::shared_ptr<TaskManager> SceneMain::getTaskManager() {
    auto task = std::make_shared<TaskManager>("", false);
    task->addCall([](SuccessCallback done) {
        // Shared on the heap because the timer and the loader's callback can both run after this
        // step has returned; the second to arrive finds it true and leaves done alone.
        auto answered = std::make_shared<bool>(false);
        auto finish = [answered, done](bool ok) {
            if (*answered) return;
            *answered = true;
            done(ok);
        };
        Timer::callLater(StartupTimeouts::mainScene, [answered, finish] {
            if (*answered) return;
            kestle::Log::error(std::string("SceneMain: ") + SCENE_ADDRESS + " did not load within " +
                               std::to_string(static_cast<int>(StartupTimeouts::mainScene)) + " s");
            finish(false);
        });
        // This callback carries no success flag, so reaching it counts as loaded.
        ResLoader::loadSceneAsync(SCENE_ADDRESS, [finish] { finish(true); });
    });
    return task;
}

void SceneMain::onEnter(const std::any&) {
    entered = true;
    if (!kestle::SceneManager::getSceneByName(SCENE_NAME)) {
        kestle::Log::error(std::string("SceneMain: the main scene ") + SCENE_ADDRESS +
                           " is not loaded; the game stays on the start-up scene");
        mgrAlert::alertText(LOAD_FAILED_TEXT);
    }
    // The panel deactivates Main's ready object once it has loaded.
    PanelGame::readyObject = [] { return Main::Inst ? Main::Inst->readyObject.get() : nullptr; };
    Director::openPanel<PanelGame>({}, [](bool ok) {
        if (ok) return;
        kestle::Log::error("SceneMain: the main game panel PanelGame could not be built");
        Director::hideWait(PanelGame::WAIT_ROUTER);
        mgrAlert::alertText(LOAD_FAILED_TEXT);
    });
}
