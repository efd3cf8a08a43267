// The best energy reached in a stage, saved per stage id in the progress record.
#pragma once
#include <cstdint>

struct EnergyInfo {
    int32_t maxEnergy = 0;
    float maxEnergyRatio = 0.0f;

    bool operator==(const EnergyInfo&) const = default;
};
