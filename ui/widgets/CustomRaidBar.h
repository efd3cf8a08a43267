// A sliding cursor the player stops (item "ui://main/CustomRaidBar"): the cursor swings
// between where it stands and the left edge; stop() freezes it and tells which of five
// zones (0 to 4, by the cursor's x) it stopped in.
#pragma once
#include "framework/view/CustomComponent.h"
#include "platform/tween/Tween.h"

#include <string>

namespace wexa {
class Image;
}

class CustomRaidBar : public CustomComponent {
public:
    static constexpr const char* URL = "ui://main/CustomRaidBar";

    tween::TweenPtr tween;
    wexa::Image* spriteCuser = nullptr;

    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
    void onCreate() override;
    // Stops the cursor; the zone it stands in.
    int stop();
    bool isStoped() const;

    // The zone of a cursor x: the first of the bounds 55, 125, 195, 265, 335 that x is
    // below, else the last zone.
    static int zoneOf(float x);
};
