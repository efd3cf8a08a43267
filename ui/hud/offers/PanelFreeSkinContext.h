// Context of the free-skin offer popup: the skin offered and what runs when it closes.
#pragma once
#include <functional>

struct PanelFreeSkinContext {
    int skinId = 0;
    std::function<void()> callback;
};
