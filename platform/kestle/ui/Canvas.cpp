/*
 * Finds the root canvases, works out their scale and size, and runs their layout. A nested canvas
 * passes scale and size questions up to its root, which asks the scaler on its own object and
 * divides the screen size by the answer. Layout starts from the roots, either on request through
 * forceUpdateCanvases() or after a frame. The registrations at the end expose fields of the
 * components by name.
 */
#include "platform/kestle/ui/Canvas.h"

#include "platform/kestle/Application.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Scene.h"
#include "platform/kestle/ui/Layout.h"
#include "platform/kestle/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace kestle::ui {

// Any canvas above makes this one nested, even a disabled one, as the enabled state is not looked
// at. A canvas without an object is not a root.
bool Canvas::isRootCanvas() const {
    auto* go = gameObjectPtr();
    if (!go) return false;
    for (const GameObject* o = go->parent(); o; o = o->parent())
        if (o->getComponent<Canvas>()) return false;
    return true;
}

// The walk goes on to the top and overwrites found each time, so the outermost canvas wins; with
// none above, it is this one.
Canvas* Canvas::rootCanvas() {
    Canvas* found = this;
    if (auto* go = gameObjectPtr())
        for (const GameObject* o = go->parent(); o; o = o->parent())
            if (auto* c = o->getComponent<Canvas>()) found = c;
    return found;
}

float Canvas::scaleFactor() const {
    auto* go = gameObjectPtr();
    if (!go) return 1.0f;
    if (!isRootCanvas()) return const_cast<Canvas*>(this)->rootCanvas()->scaleFactor();
    auto* s = go->getComponent<CanvasScaler>();
    float f = s && s->enabled() ? s->computeScaleFactor() : 1.0f;
    // canvasSize() divides by this factor, so zero, negative, infinite and NaN values fall back to
    // 1.
    return f > 0 && std::isfinite(f) ? f : 1.0f;
}

glm::vec2 Canvas::canvasSize() const {
    if (!isRootCanvas()) return const_cast<Canvas*>(this)->rootCanvas()->canvasSize();
    // A world-space canvas takes its size from its own rectangle and ignores the screen. Otherwise
    // a 1920x1080 screen with a factor of 2 gives 960x540 units.
    if (renderMode == RenderMode::WorldSpace) {
        auto* rt = gameObject().getComponent<RectTransform>();
        return rt ? rt->sizeDelta() : glm::vec2(0.0f);
    }
    return glm::vec2(Screen::width(), Screen::height()) / scaleFactor();
}

std::vector<Canvas*> Canvas::rootCanvasesTopFirst() {
    std::vector<Canvas*> found;
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        // An inactive object hides its whole subtree. A disabled canvas does too: it is not
        // listed, yet the walk still stops there.
        if (o.isDestroyed() || !o.activeSelf()) return;
        if (auto* c = o.getComponent<Canvas>()) {
            if (c->enabled()) found.push_back(c);
            return; // canvases below a root canvas are not roots
        }
        for (auto& ch : o.children()) walk(*ch);
    };
    std::vector<Scene*> scenes;
    for (int i = 0; i < SceneManager::sceneCount(); ++i) scenes.push_back(SceneManager::sceneAt(i));
    if (auto* kept = SceneManager::dontDestroyOnLoadScene()) scenes.push_back(kept);
    for (auto* s : scenes)
        if (s)
            for (auto* r : s->rootObjects()) walk(*r);
    // Later in the scene is drawn later; reverse, then a stable sort keeps that among
    // equal sort orders.
    std::reverse(found.begin(), found.end());
    // Canvases A, B, C in scene order with sorting orders 0, 1, 0 are reversed to C, B, A and end
    // up as B, C, A.
    std::stable_sort(found.begin(), found.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder > b->sortingOrder; });
    return found;
}

void Canvas::forceUpdateCanvases() {
    for (auto* c : rootCanvasesTopFirst()) c->updateLayout();
}

void Canvas::updateLayout() { LayoutRebuilder::forceRebuildLayoutImmediate(rectOf(gameObject())); }

void Canvas::onAfterFrame() {
    // Nested canvases skip this, because their root's update already covers the tree.
    if (isRootCanvas()) updateLayout();
}

float CanvasScaler::computeScaleFactor() const {
    float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
    switch (uiScaleMode) {
    case ScaleMode::ConstantPixelSize: return scaleFactor;
    case ScaleMode::ConstantPhysicalSize: {
        float dpi = Screen::dpi() > 0 ? Screen::dpi() : fallbackScreenDPI;
        return defaultSpriteDPI > 0 ? dpi / defaultSpriteDPI : 1.0f;
    }
    case ScaleMode::ScaleWithScreenSize: break;
    }
    // Guards the divisions below and keeps log2 away from zero or negative ratios.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || sw <= 0 || sh <= 0) return 1.0f;
    float rw = sw / referenceResolution.x, rh = sh / referenceResolution.y;
    switch (screenMatchMode) {
    // For an 800x600 reference on a 1600x600 screen the ratios are 2 and 1. Expand takes 1, a
    // canvas of 1600x600 that is nowhere smaller than the reference; Shrink takes 2, giving
    // 800x300, nowhere larger.
    case ScreenMatchMode::Expand: return std::min(rw, rh);
    case ScreenMatchMode::Shrink: return std::max(rw, rh);
    case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    // Interpolated in log space, so a match of 0.5 treats halving and doubling alike.
    float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Ratios of 2 and 0.5 with t = 0.5 give logs of 1 and -1, which cancel to a factor of 1; a
    // plain average would give 1.25.
    float logWeighted = std::log2(rw) * (1 - t) + std::log2(rh) * t;
    return std::pow(2.0f, logWeighted);
}

KESTLE_COMPONENT(Canvas) {
    c.field("renderMode", &Canvas::renderMode);
    c.field("sortingOrder", &Canvas::sortingOrder);
}
KESTLE_COMPONENT(CanvasScaler) {
    c.field("uiScaleMode", &CanvasScaler::uiScaleMode);
    c.field("scaleFactor", &CanvasScaler::scaleFactor);
    c.field("referenceResolution", &CanvasScaler::referenceResolution);
    c.field("screenMatchMode", &CanvasScaler::screenMatchMode);
    c.field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    c.field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
}
KESTLE_COMPONENT(GraphicRaycaster) { c.field("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics); }
KESTLE_COMPONENT(CanvasRenderer) {}
KESTLE_COMPONENT(CanvasGroup) {
    c.field("alpha", &CanvasGroup::alpha);
    c.field("interactable", &CanvasGroup::interactable);
    c.field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

} // namespace kestle::ui
