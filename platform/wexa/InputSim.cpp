/*
 * Turns scripted clicks and drags into pointer move, down and up calls on the root, with paths and
 * nodes first resolved to a stage position.
 */
#include "platform/wexa/InputSim.h"

#include "platform/kestle/Log.h"
#include "platform/wexa/Root.h"

namespace wexa::input {

glm::vec2 centreOf(const Node& node) { return node.localToGlobal({node.width() / 2, node.height() / 2}); }

void clickAt(glm::vec2 pos, int touchId) {
    auto& root = Root::inst();
    root.pointerMove(pos, touchId);
    root.pointerDown(pos, touchId);
    root.pointerUp(pos, touchId);
}

bool click(Node& node) {
    glm::vec2 pos = centreOf(node);
    auto& root = Root::inst();
    // Tested before the click is sent, because listeners may move or remove nodes.
    Node* hit = root.hitTest(pos);
    bool reaches = false;
    for (Node* n = hit; n; n = n->parent())
        if (n == &node) reaches = true;
    clickAt(pos);
    return reaches;
}

bool clickPath(const std::string& path) {
    Node* n = Root::inst().getChildByPath(path);
    if (!n) {
        kestle::Log::warning("wexa: no node at " + path);
        return false;
    }
    return click(*n);
}

void drag(glm::vec2 from, glm::vec2 to, int steps, int touchId) {
    auto& root = Root::inst();
    root.pointerMove(from, touchId);
    root.pointerDown(from, touchId);
    // From x 0 to 100 in 4 steps the moves land on 25, 50, 75 and 100; with 0 steps the loop is
    // skipped.
    for (int i = 1; i <= steps; ++i) root.pointerMove(from + (to - from) * (static_cast<float>(i) / steps), touchId);
    root.pointerUp(to, touchId);
}

} // namespace wexa::input
