/*
 * Finds and presses buttons in the visible windows and reads their texts, keeping no state of its
 * own. Each search walks the object trees afresh from the root canvases, so the pointers returned
 * are good only while those objects live. PressButton takes its button from FindButton, checks
 * that a click at its centre would land on it, and only then sends the click.
 */
#include "qksdk/UI/QKUiDriver.h"

#include "platform/kestle/Log.h"
#include "platform/kestle/ui/Canvas.h"
#include "platform/kestle/ui/EventSystem.h"
#include "platform/kestle/ui/Graphic.h"

#include <functional>

namespace QKSDK::UI {

namespace {

// An inactive or destroyed object cuts off its whole subtree. Parents are visited before their
// children.
void walkActive(const kestle::GameObject& o, const std::function<void(const kestle::GameObject&)>& fn) {
    if (o.isDestroyed() || !o.activeSelf()) return;
    fn(o);
    for (auto& ch : o.children()) walkActive(*ch, fn);
}

// A button with no text below it has an empty caption.
std::string captionOf(const kestle::ui::Button& b) {
    auto* t = b.gameObject().getComponentInChildren<kestle::ui::Text>();
    return t ? t->text : std::string();
}

bool pathMatches(const std::string& path, std::string_view want) {
    if (path == want) return true;
    // The match has to begin right after a slash: "QKButton" fits "A/QKButton" but not
    // "A/MyQKButton". The size test comes first, so the subtractions cannot wrap around.
    return path.size() > want.size() && path.compare(path.size() - want.size(), want.size(), want) == 0 &&
           path[path.size() - want.size() - 1] == '/';
}

} // namespace

std::string QKUiDriver::PathOf(const kestle::GameObject& o) {
    std::string path = o.name();
    for (const kestle::GameObject* p = o.parent(); p; p = p->parent()) {
        path = p->name() + "/" + path;
        // The root canvas is added to the path before the loop stops, so its name comes first.
        if (auto* c = p->getComponent<kestle::ui::Canvas>(); c && c->isRootCanvas()) break;
    }
    return path;
}

std::vector<kestle::GameObject*> QKUiDriver::VisibleWindows() {
    std::vector<kestle::GameObject*> out;
    for (auto* c : kestle::ui::Canvas::rootCanvasesTopFirst()) out.push_back(&c->gameObject());
    return out;
}

kestle::ui::Button* QKUiDriver::FindButton(std::string_view textOrPath) {
    for (auto* w : VisibleWindows()) {
        kestle::ui::Button* found = nullptr;
        walkActive(*w, [&](const kestle::GameObject& o) {
            // The walk cannot be stopped early, so later objects are passed over once the first
            // match is found.
            if (found) return;
            auto* b = o.getComponent<kestle::ui::Button>();
            if (b && b->enabled() && (captionOf(*b) == textOrPath || pathMatches(PathOf(o), textOrPath))) found = b;
        });
        if (found) return found;
    }
    return nullptr;
}

bool QKUiDriver::PressButton(std::string_view textOrPath) {
    auto* b = FindButton(textOrPath);
    if (!b) {
        kestle::Log::warning("QKUiDriver: no visible button \"" + std::string(textOrPath) + "\"");
        return false;
    }
    auto* es = kestle::ui::EventSystem::current();
    if (!es) return b->press();
    // Pending layout changes have to be applied before the button's rectangle is read.
    kestle::ui::Canvas::forceUpdateCanvases();
    auto* g = b->gameObject().getComponent<kestle::ui::Graphic>();
    // The clipped rectangle gives the centre of the visible part: if 40 of a button's 100 units
    // are clipped off at one edge, the click goes to the middle of the other 60.
    kestle::ui::Rect r = g ? g->clippedScreenRect() : kestle::ui::rectOf(b->gameObject()).screenRect();
    glm::vec2 at = r.center();
    auto* top = kestle::ui::EventSystem::raycastTop(at);
    // The topmost hit may be the button's own caption, so it is resolved to the object that
    // handles the click before the comparison.
    auto* target = kestle::ui::eventHandlerOf<kestle::ui::IPointerClickHandler>(top ? top->gameObjectPtr() : nullptr);
    // An empty rectangle means that nothing of the button is visible. A hit on another button in
    // the same window is refused as well.
    if (r.width <= 0 || r.height <= 0 || target != &b->gameObject()) {
        kestle::Log::warning("QKUiDriver: button \"" + std::string(textOrPath) + "\" is covered by " +
                             (top ? "\"" + PathOf(top->gameObject()) + "\"" : std::string("nothing it can be hit through")));
        return false;
    }
    return es->click(at);
}

std::vector<std::string> QKUiDriver::Texts(const kestle::GameObject* window) {
    std::vector<std::string> out;
    if (!window) return out;
    walkActive(*window, [&](const kestle::GameObject& o) {
        if (auto* t = o.getComponent<kestle::ui::Text>(); t && t->enabled()) out.push_back(t->text);
    });
    return out;
}

std::vector<std::string> QKUiDriver::ButtonCaptions() {
    std::vector<std::string> out;
    auto windows = VisibleWindows();
    if (windows.empty()) return out;
    // Reads the front window only, whereas FindButton goes on to the windows behind it.
    walkActive(*windows.front(), [&](const kestle::GameObject& o) {
        if (auto* b = o.getComponent<kestle::ui::Button>(); b && b->enabled()) out.push_back(captionOf(*b));
    });
    return out;
}

// A text in a window behind another one counts too.
bool QKUiDriver::IsShown(std::string_view text) {
    for (auto* w : VisibleWindows())
        for (auto& t : Texts(w))
            if (t == text) return true;
    return false;
}

} // namespace QKSDK::UI
