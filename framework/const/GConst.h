// The UI design size and the tallest screen height (design units) the UI anchoring
// takes into account.
#pragma once

struct GConst {
    static constexpr int designWidth = 576;
    static constexpr int designHeight = 1024;
    static constexpr int maxUiHeight = 1152;
};
