// What the upgrade confirmation is opened for: the hole attribute that was raised and
// its new level. Time and power have types of their own, so the dialog names the
// attribute the player actually raised.
#pragma once
#include <cstdint>

struct PanelUpgradeSuccessDialogContext {
    static constexpr int32_t LV_TYPE_SPEED = 1;
    static constexpr int32_t LV_TYPE_SCALE = 2;
    static constexpr int32_t LV_TYPE_CAPACITY = 3;
    static constexpr int32_t LV_TYPE_TIME = 4;
    static constexpr int32_t LV_TYPE_POWER = 5;

    int32_t lvType = 0;
    int32_t level = 0;
};
