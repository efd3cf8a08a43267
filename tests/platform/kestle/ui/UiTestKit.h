// Small builders for the canvas-UI tests: a canvas with a raycaster (and, when asked,
// a scaler), rectangles, images and buttons placed by anchored position, and a pointer
// driven through kestle::Input on the fixed-clock frame driver.
#pragma once
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Input.h"
#include "platform/kestle/ui/UI.h"
#include "tests/support/EngineTest.h"

#include <string>

namespace kui::test {

using namespace kestle;
using namespace kestle::ui;

inline GameObject* makeCanvas(const std::string& name, int sortingOrder = 0) {
    auto* o = GameObject::create(name);
    auto* c = o->addComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    o->addComponent<GraphicRaycaster>();
    rectOf(*o);
    return o;
}

inline GameObject* makeEventSystem() {
    auto* o = GameObject::create("EventSystem");
    o->addComponent<EventSystem>();
    o->addComponent<StandaloneInputModule>();
    return o;
}

inline RectTransform& makeRect(const std::string& name, GameObject* parent, glm::vec2 size, glm::vec2 pos = {0, 0}) {
    auto* o = GameObject::create(name, parent);
    auto& rt = rectOf(*o);
    rt.setSizeDelta(size);
    rt.setAnchoredPosition(pos);
    return rt;
}

inline Button& makeButton(const std::string& name, GameObject* parent, glm::vec2 size, glm::vec2 pos, int* clicks) {
    auto& rt = makeRect(name, parent, size, pos);
    rt.gameObject().addComponent<Image>();
    auto* b = rt.gameObject().addComponent<Button>();
    if (clicks) b->onClick.addListener([clicks] { ++*clicks; });
    return *b;
}

class UiTest : public hole::test::EngineTest {
protected:
    // A tap through Input: press for a frame, release for a frame.
    void tap(glm::vec2 p) {
        Input::setMousePosition(p);
        Input::setMouseButton(0, true);
        step();
        Input::setMouseButton(0, false);
        step();
    }
    // Press at `from`, move to `to` in `steps` frames, release.
    void drag(glm::vec2 from, glm::vec2 to, int steps = 4) {
        Input::setMousePosition(from);
        Input::setMouseButton(0, true);
        step();
        for (int i = 1; i <= steps; ++i) {
            Input::setMousePosition(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            step();
        }
        Input::setMouseButton(0, false);
        step();
    }
};

} // namespace kui::test
