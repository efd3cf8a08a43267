// FpsGUI: the frame-rate display of the developer panel, put on the app's root object.
// Every frame it counts; once half a second has passed it sets `value` to the frames per
// second of that window (rounded to the nearest, a half to the even neighbour) and
// starts a new window. In every pass of the immediate-mode GUI it lays out a space of
// offsetSpace pixels and then label() ("FPS:" + value) at the top left, in black at
// font size 30.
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
    void onEnabled() override;
    void onDisabled() override;
    void onFrame() override;
    void onGUI();

    static std::string label() { return "FPS:" + std::to_string(value); }
    // Frames over `elapsed` seconds, rounded half to even.
    static int framesPerSecond(float frames, float elapsed);

private:
    float _loop = 0;
    float _time = 0;
};
