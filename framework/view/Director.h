// The panel layers, their stacks, the singleton registry, the wait panel and the scene
// change. Static facade; main thread only.
//
//   Director::init();
//   auto p = Director::openPanel<PanelShop>(ctx, [](bool ok) { ... });
//   Director::runScene<SceneMain, PanelWait>(param);
//
// Seven full-screen layers "Layer0".."Layer6" (z 0, -500, ..., -3000) on the stage
// root; each has a stack, bottom first. Visibility of a layer, walked from the top:
// every panel down to and including the first FULL one is shown, below it only
// SPECIAL panels. Each layer's top holds the focus.
//
// The wait panel class is installed with setWaitPanel<T>() (the game's PanelWait).
#pragma once
#include "framework/view/IDirectorScene.h"
#include "framework/view/PanelBase.h"
#include "platform/kestle/Log.h"

#include <any>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

class Director {
public:
    using PanelPtr = std::shared_ptr<PanelBase>;

    static void init();
    static wexa::Component* getLayer(int layer);
    static wexa::Component* getDialogLayer() { return getLayer(PANEL_LAYER::UI); }

    template <class T>
    static std::shared_ptr<T> openPanel(std::any context = {}, SuccessCallback callback = nullptr) {
        auto panel = std::make_shared<T>();
        panel->context = std::move(context);
        registerIfFirst(typeid(T), panel);
        openPanelInstance(panel, std::move(callback));
        return panel;
    }
    template <class T>
    static void openPanelWithSingleton(std::any context = {}, SuccessCallback callback = nullptr) {
        if (auto p = registered(typeid(T))) {
            if (callback) callback(true);
            p->context = std::move(context);
            p->setTop();
            return;
        }
        openPanel<T>(std::move(context), std::move(callback));
    }
    template <class T>
    static void openPanelByWait(std::any context = {}, SuccessCallback callback = nullptr) {
        showWait("open_panel");
        openPanel<T>(std::move(context), [callback](bool ok) {
            hideWait("open_panel");
            if (callback) callback(ok);
        });
    }
    // Sends "MSG_OPEN_PANEL", names the node after the source and creates it.
    static void openPanelInstance(const PanelPtr& panel, SuccessCallback callback);

    static void addPanel(const PanelPtr& panel);
    static void closePanel(const PanelPtr& panel);
    template <class T>
    static void closePanel() {
        closePanel(findPanel<T>(-1));
    }
    // Takes a panel out of its stack and the registry and disposes it, whether or not
    // its content has loaded (a panel closed while it loads).
    static void removePanel(const PanelPtr& panel);

    template <class T>
    static std::shared_ptr<T> findPanel(int layer = -1) {
        std::shared_ptr<T> hit;
        forEachPanel(layer, [&](const PanelPtr& p) {
            if (!hit) hit = std::dynamic_pointer_cast<T>(p);
        });
        return hit;
    }
    static PanelPtr findPanelByName(const std::string& name);
    static void setPanelToTop(const PanelPtr& panel);
    static void setPanelToBottom(const PanelPtr& panel);
    static void closeTop(int layer = -1);
    static void closeLayer(int layer = -1);
    static void disposeAllPanel();
    static bool isOtherUiDialogShow();
    static void debugPanels();
    static const std::vector<PanelPtr>& stack(int layer);

    // The wait panel.
    template <class T>
    static void setWaitPanel() {
        waitOpen() = [] { openPanelWithSingleton<T>(); };
        waitFind() = []() -> PanelPtr { return findPanel<T>(-1); };
    }
    static void showWait(const std::string& router);
    static void hideWait(const std::string& router);
    // Whether the router name holds the wait panel open now.
    static bool isWaitRouterSet(const std::string& router);

    // Scene change behind the cover panel P, which gets the new scene-open number.
    template <class S, class P>
    static void runScene(std::any param = {}) {
        if (!beginScene()) return;
        ++s_sceneOpenId;
        openPanel<P>(s_sceneOpenId, [param](bool) { startLoading(makeScene<S>(), param); });
    }
    template <class S>
    static void runScene(std::any param = {}) {
        if (!beginScene()) return;
        startLoading(makeScene<S>(), std::move(param));
    }
    static bool isSceneOpening() { return s_opening; }
    static int sceneOpenId() { return s_sceneOpenId; }
    static std::shared_ptr<IDirectorScene> runningScene() { return s_running; }

    // Tests: no layers, stacks, registry, routers or scenes.
    static void reset();

private:
    // Claims the scene change, or refuses it (logged) while another one opens.
    static bool beginScene() {
        kestle::Log::info("mgrScene startRun.");
        if (s_opening) {
            kestle::Log::error("mgr scene is busy");
            return false;
        }
        s_opening = true;
        init();
        return true;
    }
    using SceneMaker = std::function<std::shared_ptr<IDirectorScene>()>;
    template <class S>
    static SceneMaker makeScene() {
        return [] { return std::shared_ptr<IDirectorScene>(std::make_shared<S>()); };
    }
    static void startLoading(const SceneMaker& make, std::any param);
    static void onSceneLoaded(bool ok);
    static void registerIfFirst(std::type_index type, const PanelPtr& panel);
    static PanelPtr registered(std::type_index type);
    static void forEachPanel(int layer, const std::function<void(const PanelPtr&)>& fn);
    static void updateVisibility(int layer);
    static std::function<void()>& waitOpen();
    static std::function<PanelPtr()>& waitFind();

    static inline bool s_opening = false;
    static inline int s_sceneOpenId = 0;
    static inline std::shared_ptr<IDirectorScene> s_running;
    static inline std::shared_ptr<IDirectorScene> s_next;
    static inline std::any s_nextParams;
};
