// Per-page properties of a node, driven by a controller of its parent component:
// "display" shows the node only on some pages, "xy" moves it per page. The package
// file declares them under a child's "gears" (see docs/ui-package-format.md).
#pragma once
#include <map>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace wexa {

class Node;
class Controller;

class Gear {
public:
    struct Display {
        std::string controller;
        std::vector<int> pages; // shown on these page indices
    };
    struct XY {
        std::string controller;
        std::map<int, glm::vec2> values; // page index -> position; other pages keep it
    };

    bool hasDisplay = false;
    Display display;
    bool hasXY = false;
    XY xy;

    // Applies what depends on `c` to `owner` (a no-op for other controllers).
    void apply(Node& owner, const Controller& c);
};

} // namespace wexa
