// Light data for a back end.
#pragma once
#include "platform/kestle/Color.h"
#include "platform/kestle/Component.h"

namespace kestle {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };

class Light : public Behaviour {
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;
    bool shadows = false;
    // All 32 bits start set, so a bitwise AND with any non-zero 32-bit value stays non-zero until
    // some bits are cleared.
    uint32_t cullingMask = 0xFFFFFFFFu;
};

} // namespace kestle
