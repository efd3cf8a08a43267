// What opens the prize panel: 1 after its ad was watched, 2 when the keys of mode 26
// open the box for free.
#pragma once

struct PanelPrizeContext {
    int fromIndex = 0;
};
