/*
 * Gives a window its own canvas and keeps QKUiManager informed about it. The constructor creates
 * and registers the canvas, SetVisible reports a change, and destruction unregisters the canvas
 * before the object goes. The canvas is reached through a handle that is tested on use, so Destroy
 * may be called again. Separately, the optimize functions walk an object tree and convert its
 * sizes and fonts.
 */
#include "qksdk/UI/QKUiFragment.h"

#include "platform/kestle/ui/Graphic.h"
#include "platform/kestle/ui/RectTransform.h"
#include "qksdk/UI/QKUiManager.h"
#include "qksdk/UI/QKUiTool.h"

#include <functional>

namespace QKSDK::UI {

QKUiFragment::QKUiFragment(const std::string& name) {
    canvasObject_ = kestle::Handle<kestle::GameObject>(QKUiManager::CreateCanvas(name));
    QKUiManager::registerGameObjectWithCanvas(canvasObject_.get());
}

void QKUiFragment::SetVisible(bool visible) {
    if (auto* c = canvasObject_.get()) c->setActive(visible);
    // Called after setActive, so the manager finds the new state; it is also called when the
    // canvas is gone.
    QKUiManager::OnObjectStatusChange();
}

bool QKUiFragment::isVisible() const {
    auto* c = canvasObject_.get();
    return c && c->activeSelf();
}

void QKUiFragment::Destroy() { DestroyCanvas(canvasObject_); }

// Static and given only the handle, so a button's listener can close a window whose fragment
// object no longer exists.
void QKUiFragment::DestroyCanvas(const kestle::Handle<kestle::GameObject>& canvas) {
    auto* c = canvas.get();
    if (!c) return;
    QKUiManager::unregisterGameObjectWithCanvas(c);
    kestle::destroy(c);
}

namespace {
// Goes into inactive objects too, so hidden parts of a window are converted along with the rest.
void walk(kestle::GameObject* o, const std::function<void(kestle::GameObject&)>& fn) {
    if (!o || o->isDestroyed()) return;
    fn(*o);
    for (auto& ch : o->children()) walk(ch.get(), fn);
}
} // namespace

// Converts the current values in place, so a second call on the same tree converts the results of
// the first.
void QKUiFragment::optimizeUI(kestle::GameObject* object) {
    walk(object, [](kestle::GameObject& o) {
        if (auto* rt = o.getComponent<kestle::ui::RectTransform>()) {
            glm::vec2 s = rt->sizeDelta();
            glm::vec3 p = rt->localPosition();
            rt->setSizeDelta({static_cast<float>(QKUiTool::GetOptimizedSize(s.x)), static_cast<float>(QKUiTool::GetOptimizedSize(s.y))});
            rt->setLocalPosition({static_cast<float>(QKUiTool::GetOptimizedSize(p.x)), static_cast<float>(QKUiTool::GetOptimizedSize(p.y)),
                                  static_cast<float>(QKUiTool::GetOptimizedSize(p.z))});
        }
        // The font size itself stays unchanged here; optimizeText is the one that converts it.
        if (auto* t = o.getComponent<kestle::ui::Text>()) t->font = QKUiTool::LoadSystemFont(t->fontSize);
    });
}

void QKUiFragment::optimizeText(kestle::GameObject* object) {
    walk(object, [](kestle::GameObject& o) {
        if (auto* t = o.getComponent<kestle::ui::Text>()) {
            t->font = QKUiTool::LoadSystemFont(t->fontSize);
            t->fontSize = QKUiTool::GetOptimizedSize(static_cast<float>(t->fontSize));
        }
    });
}

} // namespace QKSDK::UI
