// FpsGUI: the frame-rate display of the developer panel, put on the app's root object.
// Every frame it counts; once half a second has passed it sets `value` to the frames per
// second of that window (rounded to the nearest, a half to the even neighbour) and
// starts a new window. label() is the text drawn at the top left ("FPS:" + value).
#pragma once
#include "platform/kestle/Component.h"

#include <string>

class FpsGUI : public kestle::Behaviour {
public:
    // The last measured frames per second, shared by every instance.
    static inline int value = 0;
    // Vertical space in pixels above the label.
    int offsetSpace = 100;
    static constexpr int FONT_SIZE = 30;

    void onCreated() override;
    void onFrame() override;

    static std::string label() { return "FPS:" + std::to_string(value); }
    // Frames over `elapsed` seconds, rounded half to even.
    static int framesPerSecond(float frames, float elapsed);

private:
    float _loop = 0;
    float _time = 0;
};
