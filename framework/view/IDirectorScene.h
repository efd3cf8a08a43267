// What the Director needs of a scene: its loading task list (none: nothing to load),
// and the enter and exit hooks.
#pragma once
#include <any>
#include <memory>

class TaskManager;

class IDirectorScene {
public:
    virtual ~IDirectorScene() = default;
    virtual std::shared_ptr<TaskManager> getTaskManager() = 0;
    virtual void onEnter(const std::any& param) = 0;
    virtual void onExit() = 0;
};
