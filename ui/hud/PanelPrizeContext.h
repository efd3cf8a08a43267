// What opens the prize panel: 1 after its ad was watched, 2 when the keys of mode 26
// open the box for free (both give six free opens; 2 also clears the collected keys);
// anything else gives 1 to 3 free opens. The callback runs when the panel closes.
#pragma once
#include <functional>

struct PanelPrizeContext {
    int fromIndex = 0;
    std::function<void()> callback;
};
