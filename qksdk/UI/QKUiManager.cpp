/*
 * Keeps a list of canvases and a count of holds, and works out from them the stacking order and
 * whether the game's own input is off. Registering, unregistering, a reported status change and
 * the hold calls end in updateGameEvent, which recomputes the gate from the whole state instead of
 * toggling it. A per-frame watcher covers canvases that vanish unannounced. Creating a canvas and
 * registering it are separate steps.
 */
#include "qksdk/UI/QKUiManager.h"

#include "platform/kestle/Application.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/ui/Canvas.h"
#include "platform/kestle/ui/EventSystem.h"
#include "platform/kestle/ui/RectTransform.h"
#include "qksdk/Tools/QKLog.h"
#include "qksdk/Tools/QKTools.h"
#include "qksdk/UI/QKUiTool.h"

#include <algorithm>
#include <cmath>

namespace QKSDK::UI {

void QKUiManager::Init() {
    int w = kestle::Screen::width(), h = kestle::Screen::height();
    float ratio = QKUiTool::IsLandscape() ? static_cast<float>(w) / static_cast<float>(h)
                                          : static_cast<float>(h) / static_cast<float>(w);
    // The ratio is long edge over short edge in either orientation, so 1440 x 720 and 720 x 1440
    // both give 2.0 and a long edge of 2160 units.
    D_LONG_EDGE_WIDTH = static_cast<int32_t>(std::trunc(ratio * static_cast<float>(D_SHORT_EDGE_WIDTH)));
    initDone_ = true;
    kestle::Log::info("ScreenWidth:" + std::to_string(w));
    kestle::Log::info("ScreenHeight:" + std::to_string(h));
    kestle::Log::info("D_LONG_EDGE_WIDTH:" + std::to_string(D_LONG_EDGE_WIDTH));
    kestle::Log::info("D_SHORT_EDGE_WIDTH:" + std::to_string(D_SHORT_EDGE_WIDTH));
}

void QKUiManager::followEngine() {
    // Each frame: a listed canvas destroyed without being unregistered (its scene went
    // away) reopens the game's input, which it would otherwise keep blocked for good.
    auto watch = [](float) {
        // An open gate needs no scan, as there is nothing to reopen. updateGameEvent prunes the
        // dead handles, so one loss causes one recount, and the gate stays shut if another canvas
        // or a hold still needs it.
        if (gateClosed_ && std::any_of(canvases_.begin(), canvases_.end(), [](const auto& h) { return !h; }))
            updateGameEvent();
    };
    if (engine_.ensure(kestle::FrameSlot::Timers, watch)) Reset();
}

void QKUiManager::EnsureInit() {
    followEngine();
    if (!initDone_) Init();
}

int32_t QKUiManager::DesignWidth() {
    EnsureInit();
    // Orientation is read afresh on each call while the long edge stays as computed, so turning a
    // 1440 x 720 screen changes 2160 x 1080 into 1080 x 2160 without another Init.
    return QKUiTool::IsLandscape() ? D_LONG_EDGE_WIDTH : D_SHORT_EDGE_WIDTH;
}

int32_t QKUiManager::DesignHeight() {
    EnsureInit();
    return QKUiTool::IsLandscape() ? D_SHORT_EDGE_WIDTH : D_LONG_EDGE_WIDTH;
}

kestle::GameObject* QKUiManager::CreateCanvas(const std::string& name) {
    EnsureInit();
    return CreateCanvas(name, {static_cast<float>(DesignWidth()), static_cast<float>(DesignHeight())});
}

// The new canvas is not listed here: until the caller registers it, it has no place in the
// stacking order and does not close the input gate. Null means the object could not be created.
kestle::GameObject* QKUiManager::CreateCanvas(const std::string& name, glm::vec2 referenceResolution) {
    EnsureInit();
    auto* o = kestle::GameObject::create(name);
    if (!o) return nullptr;
    auto* canvas = o->addComponent<kestle::ui::Canvas>();
    canvas->renderMode = kestle::ui::RenderMode::ScreenSpaceOverlay;
    auto* scaler = o->addComponent<kestle::ui::CanvasScaler>();
    scaler->uiScaleMode = kestle::ui::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = referenceResolution;
    scaler->screenMatchMode = kestle::ui::ScreenMatchMode::MatchWidthOrHeight;
    scaler->matchWidthOrHeight = 0;
    scaler->referencePixelsPerUnit = 100;
    o->addComponent<kestle::ui::GraphicRaycaster>();
    kestle::ui::rectOf(*o).setAnchoredPosition({0, 0});
    auto* es = kestle::GameObject::create("EventSystem", o);
    es->addComponent<kestle::ui::EventSystem>();
    es->addComponent<kestle::ui::StandaloneInputModule>();
    return o;
}

void QKUiManager::registerGameObjectWithCanvas(kestle::GameObject* object) {
    followEngine();
    // An object without a canvas could not be stacked, yet its active state would still close the
    // gate, so it is kept out.
    if (!object || object->isDestroyed() || !object->getComponent<kestle::ui::Canvas>()) return;
    kestle::Handle<kestle::GameObject> h(object);
    for (auto& c : canvases_)
        if (c.sameAs(h)) {
            // Listed once, so a single unregister takes it off again.
            Tools::QKLog::logWarning(TAG, "canvas already registered: " + object->name());
            return;
        }
    canvases_.push_back(h);
    updateCanvasSortOrder();
    updateGameEvent();
}

void QKUiManager::unregisterGameObjectWithCanvas(kestle::GameObject* object) {
    if (!object) return;
    kestle::Handle<kestle::GameObject> h(object);
    auto it = std::find_if(canvases_.begin(), canvases_.end(), [&](const auto& c) { return c.sameAs(h); });
    if (it == canvases_.end()) return;
    canvases_.erase(it);
    updateCanvasSortOrder();
    updateGameEvent();
}

// The watcher reacts only to destroyed canvases, so code that shows or hides a listed one has to
// call this for the gate to follow.
void QKUiManager::OnObjectStatusChange() { updateGameEvent(); }

namespace {
// Canvases destroyed without being unregistered (a scene change) leave the list.
void prune(std::vector<kestle::Handle<kestle::GameObject>>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& h) { return !h; }), list.end());
}
} // namespace

void QKUiManager::updateCanvasSortOrder() {
    // Dead handles go first, since the loop dereferences each entry. Three canvases then get
    // 29996, 29997 and 29998; a fourth takes 29998 and moves the others down by one.
    prune(canvases_);
    int n = static_cast<int>(canvases_.size());
    for (int i = 0; i < n; ++i)
        if (auto* c = canvases_[static_cast<size_t>(i)]->getComponent<kestle::ui::Canvas>())
            c->sortingOrder = CANVAS_SORT_ORDER_BASE - n + i;
}

void QKUiManager::updateGameEvent() {
    followEngine();
    prune(canvases_);
    bool anyShown = std::any_of(canvases_.begin(), canvases_.end(), [](const auto& h) { return h->activeSelf(); });
    gateClosed_ = anyShown || holds_ > 0;
    if (gateClosed_) Tools::QKTools::DisableGameEvent();
    else Tools::QKTools::EnableGameEvent();
}

std::vector<kestle::GameObject*> QKUiManager::canvasObjectList() {
    prune(canvases_);
    std::vector<kestle::GameObject*> out;
    for (auto& h : canvases_) out.push_back(h.get());
    return out;
}

void QKUiManager::holdGameInput() {
    // Comes before the increment because updateGameEvent follows the engine too, and a Reset there
    // would wipe out the hold just taken.
    followEngine();
    ++holds_;
    updateGameEvent();
}

void QKUiManager::releaseGameInput() {
    // An unmatched release, for instance after Reset, must not go below zero: from -1 the next
    // hold would only reach 0 and leave the gate open.
    if (holds_ > 0) --holds_;
    updateGameEvent();
}

namespace {
// Anchors and pivot at the parent's centre.
void centre(View::QKAbstractView& v) {
    v.setAnchorMin({0.5f, 0.5f});
    v.setAnchorMax({0.5f, 0.5f});
    v.setPivot({0.5f, 0.5f});
}
} // namespace

std::shared_ptr<View::QKViewGroup> QKUiManager::CreatePanel(float width, float height) {
    auto v = std::make_shared<View::QKViewGroup>();
    centre(*v);
    v->setSizeDelta({width, height});
    v->setColor(kestle::Color::white());
    return v;
}

std::shared_ptr<View::QKViewGroup> QKUiManager::CreateFullScreenPanel(const std::string&) {
    return CreatePanel(static_cast<float>(DesignWidth()), static_cast<float>(DesignHeight()));
}

std::shared_ptr<View::QKButton> QKUiManager::CreateButton(const std::string& text, float width, float height,
                                                          kestle::Color color,
                                                          std::shared_ptr<kestle::ui::Sprite> sprite) {
    auto b = std::make_shared<View::QKButton>();
    b->setContent(text);
    b->setColor(color);
    b->setSizeDelta({width, height});
    b->setSprite(std::move(sprite));
    centre(*b);
    return b;
}

std::shared_ptr<View::QKSprite> QKUiManager::CreateSprite(float width, float height,
                                                          std::shared_ptr<kestle::ui::Sprite> sprite) {
    auto s = std::make_shared<View::QKSprite>();
    centre(*s);
    s->setSizeDelta({width, height});
    s->setColor(kestle::Color::white());
    s->setSprite(std::move(sprite));
    return s;
}

// Clears the registry's own record only; the canvas objects are not destroyed, and the long edge
// is 0 until EnsureInit runs again.
void QKUiManager::Reset() {
    initDone_ = false;
    D_LONG_EDGE_WIDTH = 0;
    gateClosed_ = false;
    holds_ = 0;
    canvases_.clear();
}

} // namespace QKSDK::UI
