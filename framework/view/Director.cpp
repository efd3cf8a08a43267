/*
 * Keeps panels in one stack per layer and carries out scene changes. Adding, moving or removing a
 * panel edits its stack, then recomputes which panels in that layer show and hands focus from one
 * to another through onFocus. A scene change runs from startLoading, which exits the old scene and
 * builds the new one, to onSceneLoaded, which enters it or drops it on failure. The layers,
 * stacks, singleton registry and wait names are file-level state, and init must have built the
 * layers and stacks before a panel can join one.
 */
#include "framework/view/Director.h"

#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/task/TaskManager.h"
#include "platform/wexa/Root.h"

#include <algorithm>

namespace {
// Layers and stacks are filled together by init, one entry per layer. Until then both are empty,
// so code that indexes by layer first compares g_stacks.size() with PANEL_LAYER::COUNT or calls
// init.
std::vector<std::shared_ptr<wexa::Component>> g_layers;
std::vector<std::vector<Director::PanelPtr>> g_stacks;
std::map<std::type_index, Director::PanelPtr> g_opened;
// A set, not a counter: the same name shown twice is released by one hideWait.
std::set<std::string> g_waitRouters;
// stack() returns a reference, so its empty answer needs an object that outlives the call.
const std::vector<Director::PanelPtr> kEmpty;

bool validLayer(int l) { return l >= 0 && l < PANEL_LAYER::COUNT; }

// A source name that throws reads as empty, so naming or logging a panel can't break off the work
// around it.
std::string sourceOf(PanelBase& p) {
    try {
        return p.getSourceName();
    } catch (const std::exception&) {
        return "";
    }
}
} // namespace

std::function<void()>& Director::waitOpen() {
    static std::function<void()> f;
    return f;
}
std::function<Director::PanelPtr()>& Director::waitFind() {
    static std::function<PanelPtr()> f;
    return f;
}

// Cheap to repeat: it returns at once while the first layer still hangs on the current root.
// Otherwise layers and stacks are both rebuilt, so their indexes keep matching.
void Director::init() {
    // A new stage (a new engine) drops the old layers.
    if (!g_layers.empty() && g_layers[0]->parent() == &wexa::Root::inst()) return;
    g_layers.clear();
    g_stacks.assign(PANEL_LAYER::COUNT, {});
    for (int i = 0; i < PANEL_LAYER::COUNT; ++i) {
        auto layer = std::make_shared<wexa::Component>();
        layer->setName("Layer" + std::to_string(i));
        wexa::Root::inst().addChild(layer);
        layer->makeFullScreen();
        layer->setZ(static_cast<float>(i) * -500.0f);
        g_layers.push_back(layer);
    }
    kestle::Log::info("Director.onLoad");
}

// Builds the layers on first use. The pointer is not owning and lasts only until the layers are
// rebuilt or reset.
wexa::Component* Director::getLayer(int layer) {
    init();
    return validLayer(layer) ? g_layers[layer].get() : nullptr;
}

// Unlike getLayer this builds nothing. The result is the live stack, so a caller that closes
// panels while walking it must copy it first.
const std::vector<Director::PanelPtr>& Director::stack(int layer) {
    if (!validLayer(layer) || g_stacks.size() != PANEL_LAYER::COUNT) return kEmpty;
    return g_stacks[layer];
}

void Director::registerIfFirst(std::type_index type, const PanelPtr& panel) {
    if (!g_opened.count(type)) g_opened[type] = panel;
}

Director::PanelPtr Director::registered(std::type_index type) {
    auto it = g_opened.find(type);
    return it == g_opened.end() ? nullptr : it->second;
}

// The event goes out before create, so its listeners run before the panel is built. The source is
// copied into the callback, which may run after this method has returned.
void Director::openPanelInstance(const PanelPtr& panel, SuccessCallback callback) {
    std::string source = sourceOf(*panel);
    QKEventDispatcher::DispatchEventImm("MSG_OPEN_PANEL", source);
    panel->setName(source);
    panel->create([callback, source](bool ok) {
        if (callback) callback(ok);
        kestle::Log::info("打开:" + source + " " + (ok ? "True" : "False"));
    });
}

void Director::addPanel(const PanelPtr& panel) {
    init();
    int l = panel->panelLayer;
    if (!validLayer(l)) {
        kestle::Log::error("Director.addPanel: bad layer " + std::to_string(l));
        return;
    }
    auto& st = g_stacks[l];
    // Read before the push, since afterwards st.back() is the new panel. The former top loses
    // focus before the new one gains it.
    PanelPtr former = st.empty() ? nullptr : st.back();
    st.push_back(panel);
    g_layers[l]->addChild(panel);
    if (former) {
        updateVisibility(l);
        former->onFocus(false);
    }
    panel->onFocus(true);
}

// The layer must already be checked by the caller. Each panel is decided before its own FULL style
// counts, so a FULL panel stays visible itself. With SPECIAL, plain, FULL, plain from bottom to
// top, the upper plain and the FULL panel show, the lower plain one is hidden and the SPECIAL one
// still shows.
void Director::updateVisibility(int layer) {
    auto& st = g_stacks[layer];
    bool covered = false;
    for (auto it = st.rbegin(); it != st.rend(); ++it) {
        auto& p = *it;
        p->setVisible(!covered || p->panelStyle == PANEL_STYLE::SPECIAL);
        if (p->panelStyle == PANEL_STYLE::FULL) covered = true;
    }
}

// The order matters: focus off, out of the stack, out of the registry, and only then dispose, so
// that lookups made during disposal no longer find the panel. Focus is passed on last.
void Director::removePanel(const PanelPtr& panel) {
    if (!panel) return;
    int l = panel->panelLayer;
    if (panel->isFocus) panel->onFocus(false);
    int index = -1;
    if (validLayer(l) && g_stacks.size() == PANEL_LAYER::COUNT) {
        auto& st = g_stacks[l];
        auto it = std::find(st.begin(), st.end(), panel);
        if (it != st.end()) {
            index = static_cast<int>(it - st.begin());
            st.erase(it);
        }
    }
    if (index < 0)
        kestle::Log::error("can't remove panel:" + sourceOf(*panel) + " in layer:" + std::to_string(l));
    // Only this panel's own entry goes: a second panel of a class leaves the first one
    // registered.
    const auto& self = *panel;
    // typeid on a reference to a polymorphic object gives its real class, the same key that
    // openPanel stored with typeid(T).
    auto reg = g_opened.find(std::type_index(typeid(self)));
    if (reg != g_opened.end() && reg->second == panel) g_opened.erase(reg);
    panel->dispose();
    if (!validLayer(l) || g_stacks.size() != PANEL_LAYER::COUNT) return;
    auto& st = g_stacks[l];
    // index is the place the panel had before the erase. In A, B, C, removing C gives index 2, and
    // B, now the top, gets focus. Removing B gives index 1, and A gets none because C is still
    // above it.
    if (index > 0) {
        PanelPtr beneath = st[index - 1];
        updateVisibility(l);
        if (beneath == st.back()) beneath->onFocus(true);
        return;
    }
    // The bottom panel (or one not found): only the low layers pass focus on, to the
    // nearest layer at or below their own that still holds panels, their own first. A
    // panel of the layers above passes none: the top of its own layer already has focus.
    if (l <= PANEL_LAYER::UI_TOP) {
        for (int k = l; k >= 0; --k) {
            if (g_stacks[k].empty()) continue;
            updateVisibility(k);
            g_stacks[k].back()->onFocus(true);
            break;
        }
    }
}

// A null panel is ignored, which the template overload relies on when its search finds nothing. A
// panel still loading is ignored too; removePanel is the way to drop one.
void Director::closePanel(const PanelPtr& panel) {
    if (!panel || !panel->isLoaded() || panel->isDisposed()) return;
    removePanel(panel);
}

// Layer -1 means all layers, lowest first and bottom first within each. fn gets panels from a
// copy, so it may change the stack. It can't end the walk, which is why the searches skip the rest
// themselves after a hit.
void Director::forEachPanel(int layer, const std::function<void(const PanelPtr&)>& fn) {
    if (g_stacks.size() != PANEL_LAYER::COUNT) return;
    for (int l = 0; l < PANEL_LAYER::COUNT; ++l) {
        if (layer != -1 && l != layer) continue;
        auto copy = g_stacks[l];
        for (auto& p : copy) fn(p);
    }
}

// Compares only what follows the last slash: a source "shop/PanelShop" is found as "PanelShop".
Director::PanelPtr Director::findPanelByName(const std::string& name) {
    PanelPtr hit;
    forEachPanel(-1, [&](const PanelPtr& p) {
        if (hit) return;
        std::string s = sourceOf(*p);
        if (s.substr(s.rfind('/') == std::string::npos ? 0 : s.rfind('/') + 1) == name) hit = p;
    });
    return hit;
}

// The old top loses focus before the move, so a panel already on top gets onFocus(false) and then
// onFocus(true).
void Director::setPanelToTop(const PanelPtr& panel) {
    int l = panel->panelLayer;
    if (!validLayer(l) || g_stacks.size() != PANEL_LAYER::COUNT) return;
    auto& st = g_stacks[l];
    if (!st.empty()) st.back()->onFocus(false);
    auto it = std::find(st.begin(), st.end(), panel);
    if (it != st.end()) st.erase(it);
    st.push_back(panel);
    panel->onFocus(true);
    updateVisibility(l);
}

// A lone panel is also the new top, so it loses focus here and gets it back after the insert.
void Director::setPanelToBottom(const PanelPtr& panel) {
    int l = panel->panelLayer;
    if (!validLayer(l) || g_stacks.size() != PANEL_LAYER::COUNT) return;
    auto& st = g_stacks[l];
    if (panel->isFocus) panel->onFocus(false);
    auto it = std::find(st.begin(), st.end(), panel);
    if (it != st.end()) st.erase(it);
    st.insert(st.begin(), panel);
    if (!st.back()->isFocus) st.back()->onFocus(true);
    updateVisibility(l);
}

// Closes at most one panel: the uppermost visible one of the highest layer that has any. Hidden
// panels are passed over.
void Director::closeTop(int layer) {
    if (g_stacks.size() != PANEL_LAYER::COUNT) return;
    for (int l = PANEL_LAYER::COUNT - 1; l >= 0; --l) {
        if (layer != -1 && l != layer) continue;
        auto copy = g_stacks[l];
        for (auto it = copy.rbegin(); it != copy.rend(); ++it) {
            if (!(*it)->visible()) continue;
            kestle::Log::info("close top:" + sourceOf(**it));
            (*it)->close(false);
            return;
        }
    }
}

// Visibility is tested as each panel is reached, so one that a close above it has just uncovered
// is closed as well.
void Director::closeLayer(int layer) {
    if (g_stacks.size() != PANEL_LAYER::COUNT) return;
    for (int l = PANEL_LAYER::COUNT - 1; l >= 0; --l) {
        if (layer != -1 && l != layer) continue;
        auto copy = g_stacks[l];
        for (auto it = copy.rbegin(); it != copy.rend(); ++it)
            if ((*it)->visible()) (*it)->close(false);
    }
}

// Each stack is emptied before its panels are disposed, so code run by dispose finds no
// half-disposed stack. No focus is passed on.
void Director::disposeAllPanel() {
    for (auto& st : g_stacks) {
        auto copy = st;
        st.clear();
        for (auto& p : copy) p->dispose();
    }
    g_opened.clear();
}

// The first panel of the UI layer doesn't count: one panel gives false, two give true.
bool Director::isOtherUiDialogShow() { return stack(PANEL_LAYER::UI).size() > 1; }

void Director::debugPanels() {
    kestle::Log::info("------ debug panels start ------");
    for (int l = 0; l < static_cast<int>(g_stacks.size()); ++l)
        for (auto& p : g_stacks[l])
            kestle::Log::info("layer:[" + std::to_string(l) + "]  name:[" + sourceOf(*p) + "] visible:[" +
                              (p->visible() ? "True" : "False") + "]");
    kestle::Log::info("------ debug panels end ------");
}

// The name is recorded even with no wait panel class installed, so isWaitRouterSet still answers
// correctly.
void Director::showWait(const std::string& router) {
    if (g_waitRouters.count(router)) return;
    g_waitRouters.insert(router);
    if (waitOpen()) waitOpen()();
    else kestle::Log::warning("Director.showWait: no wait panel class installed");
}

bool Director::isWaitRouterSet(const std::string& router) { return g_waitRouters.count(router) > 0; }

// With names "a" and "b" shown, hiding "a" changes nothing on screen and hiding "b" closes the
// panel. A name that isn't set is ignored.
void Director::hideWait(const std::string& router) {
    if (!g_waitRouters.erase(router)) return;
    if (!g_waitRouters.empty() || !waitFind()) return;
    if (auto p = waitFind()()) p->close(false);
}

// Runs with s_opening already claimed by beginScene. Each way out must release it, here or in
// onSceneLoaded, or later scene changes are refused as busy.
void Director::startLoading(const SceneMaker& make, std::any param) {
    QKEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_START, std::string("收集能量"));
    if (s_running) {
        auto old = s_running;
        // Cleared before onExit, so runningScene() is already null while the old scene exits; the
        // local keeps it alive.
        s_running.reset();
        try {
            old->onExit();
        } catch (const std::exception& e) {
            kestle::Log::error(std::string("mgrScene.runScene:") + e.what());
        }
    }
    std::shared_ptr<IDirectorScene> scene;
    try {
        scene = make();
    } catch (const std::exception& e) {
        kestle::Log::error(std::string("mgrScene.runScene:") + e.what());
        s_opening = false; // the next change may run
        QKEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_FAIL, s_sceneOpenId);
        return;
    }
    // Stored before loading starts, because onSceneLoaded takes the scene and its parameters from
    // here.
    s_next = scene;
    s_nextParams = std::move(param);
    std::shared_ptr<TaskManager> tasks;
    try {
        tasks = scene->getTaskManager();
    } catch (const std::exception& e) {
        kestle::Log::error(std::string("mgrScene.runScene:") + e.what());
        s_next.reset();
        s_nextParams.reset();
        s_opening = false;
        QKEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_FAIL, s_sceneOpenId);
        return;
    }
    if (!tasks) {
        onSceneLoaded(true);
        return;
    }
    // Set before loadAll, so that a load finishing at once still reports its end.
    tasks->setLoadingCallback([](bool ok) { onSceneLoaded(ok); },
                              [](float p) { QKEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_PROGRESS, p); });
    tasks->loadAll();
    kestle::Log::info("mgrScene 开始加载.");
}

void Director::onSceneLoaded(bool ok) {
    kestle::Log::info(std::string("mgrScene 加载完成.") + (ok ? "True" : "False"));
    if (!ok) {
        kestle::Log::error("mgrSceen.onResComplete error.");
        // The failed scene is dropped and the director stays usable.
        s_next.reset();
        s_nextParams.reset();
        s_opening = false;
        // The cover panel shows the failure instead of a progress that no longer moves.
        QKEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_FAIL, s_sceneOpenId);
        return;
    }
    // The shared state is emptied and the claim released before onEnter, so onEnter may itself
    // start another scene change. If it throws, the scene stays the running one and the end event
    // is still sent.
    auto scene = s_next;
    std::any param = s_nextParams;
    s_next.reset();
    s_nextParams.reset();
    s_opening = false;
    s_running = scene;
    try {
        if (scene) scene->onEnter(param);
    } catch (const std::exception& e) {
        kestle::Log::error(std::string("mgrScene.runScene:") + e.what());
    }
    QKEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_END, s_sceneOpenId);
}

// Panels go before the layers that hold them, and objects already disposed are skipped. The
// running scene is dropped without onExit.
void Director::reset() {
    for (auto& st : g_stacks)
        for (auto& p : st)
            if (!p->isDisposed()) p->dispose();
    g_stacks.clear();
    for (auto& l : g_layers)
        if (!l->isDisposed()) l->dispose();
    g_layers.clear();
    g_opened.clear();
    g_waitRouters.clear();
    waitOpen() = nullptr;
    waitFind() = nullptr;
    s_opening = false;
    s_sceneOpenId = 0;
    s_running.reset();
    s_next.reset();
    s_nextParams.reset();
}
