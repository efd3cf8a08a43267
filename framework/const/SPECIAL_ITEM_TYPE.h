/*
 * Two distinct integer codes starting at 1, so 0 matches neither.
 */
#pragma once

struct SPECIAL_ITEM_TYPE {
    static constexpr int DRIVE = 1;
    static constexpr int SKIN = 2;
};
