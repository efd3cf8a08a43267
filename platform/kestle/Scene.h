// Scenes: sets of root objects, loaded from JSON files under assets/ by address.
//
//   SceneManager::loadScene("Assets/Game/scenes/First.kestle");           // replaces
//   SceneManager::loadScene("Assets/Game/SceneMain.kestle", LoadSceneMode::Additive);
//   auto op = SceneManager::loadSceneAsync(addr); op->setAllowSceneActivation(false);
//
// A single load destroys every object of the loaded scenes except those kept with
// dontDestroyOnLoad (they live in a scene of their own). An async load reads and checks
// its file in the next frame (progress 0.9 when ready) and activates in that frame or,
// while activation is held, in the first frame after it is allowed (progress 1, done).
// The file format is the object-template format (docs/kestle-templates.md) with a
// "scene" member holding the root objects; see Template.h.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestle {

class GameObject;

enum class LoadSceneMode { Single, Additive };

class Scene {
public:
    const std::string& name() const { return name_; }
    // The address it was loaded from ("" for a scene made in code).
    const std::string& path() const { return path_; }
    bool isLoaded() const { return loaded_; }
    std::vector<GameObject*> rootObjects() const;
    int rootCount() const { return static_cast<int>(roots_.size()); }

private:
    friend struct EngineAccess;
    std::string name_;
    std::string path_;
    bool loaded_ = true;
    std::vector<std::shared_ptr<GameObject>> roots_;
};

class AsyncOperation {
public:
    // 0 until read, 0.9 while read and waiting to activate, 1 when done.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation() const { return allowActivation_; }
    void setAllowSceneActivation(bool on) { allowActivation_ = on; }
    // Empty on success; the reason when the load failed (it is also logged).
    const std::string& error() const { return error_; }
    // Called once when done (success or failure).
    std::function<void(AsyncOperation&)> completed;
    // The loaded scene once done, else null.
    class Scene* scene() const { return scene_; }

private:
    friend struct EngineAccess;
    float progress_ = 0;
    bool done_ = false;
    bool allowActivation_ = true;
    std::string error_;
    class Scene* scene_ = nullptr;
};

class SceneManager {
public:
    // The scene new objects go into.
    static Scene* activeScene();
    static bool setActiveScene(Scene* s);
    // An empty scene, added to the loaded ones (it becomes active when none is).
    static Scene* createScene(std::string name);
    static Scene* getSceneByName(std::string_view name);
    static int sceneCount();
    static Scene* sceneAt(int index);
    // The scene that holds the objects kept with dontDestroyOnLoad.
    static Scene* dontDestroyOnLoadScene();

    // Loads a scene file now; null (logged) when the file is missing or malformed, in
    // which case nothing already loaded is touched. The new scene becomes active.
    static Scene* loadScene(const std::string& address, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& address,
                                                         LoadSceneMode mode = LoadSceneMode::Single);
    // Destroys the scene's objects and removes it.
    static bool unloadScene(Scene* s);
};

} // namespace kestle
