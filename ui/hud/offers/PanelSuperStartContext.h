// Context of the strong-start offer popup: what runs when it closes.
#pragma once
#include <functional>

struct PanelSuperStartContext {
    std::function<void()> callback;
};
