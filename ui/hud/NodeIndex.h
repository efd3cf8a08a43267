// Name lookup for a view's exported nodes, built in one depth-first pass below a root:
// children in index order, each child indexed before the pass descends into it, and
// only components are descended into. A name seen twice keeps its first node, which is
// the node a depth-first search by name would find.
//
//   NodeIndex index(*resNode);
//   wexa::Node* n = index.find("cc_buttonStartGame");
//
// HudNodeKind names what a binding expects a node to be; isOfKind checks a node
// against it.
#pragma once
#include "platform/wexa/Component.h"

#include <string>
#include <unordered_map>

enum class HudNodeKind { Button, Text, Group, Com, Image, Graph, Progress, List, Scale, Widget };

class NodeIndex {
public:
    explicit NodeIndex(const wexa::Component& root);

    // The first node of that name, or null.
    wexa::Node* find(const std::string& name) const;
    size_t size() const { return byName_.size(); }

private:
    void add(const wexa::Component& parent);
    std::unordered_map<std::string, wexa::Node*> byName_;
};

// "button", "text", ... as the error lines name the kinds.
const char* hudNodeKindName(HudNodeKind kind);
// Widget nodes are accepted as plain components until their widget class is bound.
bool isOfKind(wexa::Node& node, HudNodeKind kind);
