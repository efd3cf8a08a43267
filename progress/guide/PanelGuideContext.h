// What the guide overlay panel (PanelGuide) is opened with: the node to frame, the
// nodes dragged with it, the tip and how the mask behaves. Filled by mgrGuide from a
// guide row; the panel only reads it.
#pragma once
#include "platform/kestle/Object.h"
#include "platform/wexa/Node.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class E_GUIDE_MASK_TYPE : int32_t {
    mask_click = 0,
    mask_noclick = 1,
    nomask_click = 2,
    nomask_noclick = 3,
};

struct PanelGuideContext {
    kestle::Handle<wexa::Node> target; // empty when the guide names no node
    // The drag nodes in row order; nothing when the row names none. A drag node that
    // was never registered (or is gone) is an empty handle in its place.
    std::optional<std::vector<kestle::Handle<wexa::Node>>> dragTargets;
    float extraArena = 0;
    std::string content;
    glm::vec2 widget{0.0f, 0.0f}; // tip place as fractions of the panel size
    E_GUIDE_MASK_TYPE type = E_GUIDE_MASK_TYPE::mask_click;
    float tipDelayTime = 0;
    bool bScene = false;
    E_GUIDE_MASK_TYPE maskType = E_GUIDE_MASK_TYPE::mask_click;
};
