// The context the donut clue-tip panel ("PanelDonutSingleTip") opens with: which tip to
// show, and whether only that one. The panel sits in the UI layer; the zones that open
// it fill this record and pass it through ProgressPanels by name.
#pragma once
#include <cstdint>

struct PanelDonutSingleTipContext {
    bool bSingle = false;
    int32_t index = 0;
};
