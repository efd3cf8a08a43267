/*
 * Looks up the nodes of a UI tree by name and checks that a node has the type its user expects.
 * The tree is walked once, at construction or through add, and later lookups only read the
 * resulting map. The map holds plain pointers, so it must not be used after the nodes are gone,
 * and nodes added or renamed later are not seen.
 */
#include "ui/hud/NodeIndex.h"

#include "platform/wexa/Button.h"
#include "platform/wexa/Group.h"
#include "platform/wexa/Image.h"
#include "platform/wexa/List.h"
#include "platform/wexa/ProgressBar.h"
#include "platform/wexa/Text.h"

NodeIndex::NodeIndex(const wexa::Component& root) { add(root); }

// Depth first: a node is entered before its own children, and those before its next sibling. A
// name deep inside the first child therefore wins over the same name on the second child.
void NodeIndex::add(const wexa::Component& parent) {
    const int n = parent.numChildren();
    for (int i = 0; i < n; ++i) {
        wexa::Node* child = parent.getChildAt(i);
        if (!child) continue;
        byName_.emplace(child->name(), child); // keeps the first of a name
        if (auto* c = dynamic_cast<wexa::Component*>(child)) add(*c);
    }
}

wexa::Node* NodeIndex::find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const char* hudNodeKindName(HudNodeKind kind) {
    switch (kind) {
    case HudNodeKind::Button: return "button";
    case HudNodeKind::Text: return "text";
    case HudNodeKind::Group: return "group";
    case HudNodeKind::Com: return "component";
    case HudNodeKind::Image: return "image";
    case HudNodeKind::Graph: return "graph";
    case HudNodeKind::Progress: return "progressBar";
    case HudNodeKind::List: return "list";
    case HudNodeKind::Scale: return "button (scale button)";
    case HudNodeKind::Widget: return "component (widget)";
    }
    return "?";
}

// Scale passes for any button and Widget for any component; the finer difference is not checked
// here.
bool isOfKind(wexa::Node& node, HudNodeKind kind) {
    switch (kind) {
    case HudNodeKind::Button:
    case HudNodeKind::Scale: return node.as<wexa::Button>() != nullptr;
    case HudNodeKind::Text: return node.as<wexa::Text>() != nullptr;
    case HudNodeKind::Group: return node.as<wexa::Group>() != nullptr;
    case HudNodeKind::Com:
    case HudNodeKind::Widget: return node.as<wexa::Component>() != nullptr;
    case HudNodeKind::Image: return node.as<wexa::Image>() != nullptr;
    case HudNodeKind::Graph: return node.as<wexa::Graph>() != nullptr;
    case HudNodeKind::Progress: return node.as<wexa::ProgressBar>() != nullptr;
    case HudNodeKind::List: return node.as<wexa::List>() != nullptr;
    }
    return false;
}
