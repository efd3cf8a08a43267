// A floating score number (item "ui://main/CustomScoreBar"): "+" and the value pops up
// where it is played, grows to full size with an overshoot, then rises to the top of its
// parent and goes back to the object pool under "number". One play at a time: a play
// while one runs is refused with a warning. `scoreCount` counts the numbers on screen.
#pragma once
#include "framework/view/CustomComponent.h"
#include "platform/tween/Sequence.h"

#include <cstdint>
#include <string>

namespace wexa {
class Text;
}

class CustomScoreBar : public CustomComponent {
public:
    static constexpr const char* URL = "ui://main/CustomScoreBar";
    static constexpr const char* POOL_KEY = "number";
    static inline int32_t scoreCount = 0;

    tween::SequencePtr tween;
    bool isPlaying = false;
    float startY = 0, startX = 0;
    wexa::Text* score = nullptr;

    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
    void onCreate() override;
    void play(float x, float y, double value);
    void onTweenComplate();
    void dispose() override;

    // "+" and the value in general decimal form ("+1234", "+2.5").
    static std::string scoreText(double value);
};
