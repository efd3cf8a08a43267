// Headless input helpers for tests and scripted runs: press, drag and click at stage
// positions or on nodes, through the root's hit testing (so visibility, touchable and
// the input block apply as for a real pointer).
#pragma once
#include <string>

#include <glm/vec2.hpp>

namespace wexa {

class Node;

namespace input {

// The stage position of a node's centre.
glm::vec2 centreOf(const Node& node);
// Press and release at a stage position.
void clickAt(glm::vec2 stagePos, int touchId = 0);
// Press and release on the node's centre; true when the release hit that node or one
// of its descendants (something else may lie on top).
bool click(Node& node);
// Clicks the node at a "/"-separated path from the root ("Layer1/PanelX/cc_buttonOk");
// false when the path names no node or the click does not reach it.
bool clickPath(const std::string& path);
// Press at `from`, move in `steps` steps to `to`, release there.
void drag(glm::vec2 from, glm::vec2 to, int steps = 4, int touchId = 0);

} // namespace input
} // namespace wexa
