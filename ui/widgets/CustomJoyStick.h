// The on-screen steering pad of the main game panel (node cc_joystick, item
// "ui://pgame/CustomJoyStick"). It keeps no direction of its own: touches on it drive
// the shared JoyStick state (startDir / moveDir / endDir), move the knob within the
// stick's radius (JoyStick::maxOffset) around where the finger went down, and announce
// each steering touch at once on the bus: "MSG_JOY_STICKER_BEGIN" when it is accepted
// and "MSG_JOY_STICKER_END" exactly once when it ends.
//
// Positions are the widget's local UI units (design size 576 x 1024, y downwards). One
// finger steers; other fingers are ignored. The steering finger is captured, so its moves
// and release keep coming when it leaves the widget. A steering touch also ends (with its
// end message) when the widget is hidden, when its finger's touch vanishes without a
// release (input blocked), or when the widget is disposed. When another part clears
// JoyStick::activeDir, the rest of that touch is ignored and no end message goes out.
//
// The base ring and the knob stay at alpha 0: the stick is an invisible pad.
#pragma once
#include "framework/timer/Timer.h"
#include "framework/view/CustomComponent.h"
#include "platform/wexa/Event.h"

#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

namespace wexa {
class Graph;
class Image;
class Node;
} // namespace wexa

class CustomJoyStick : public CustomComponent {
public:
    static constexpr const char* URL = "ui://pgame/CustomJoyStick";

    glm::vec2 touchStart{0.0f, 0.0f};
    int32_t touchId = -1;
    wexa::Graph* touchArea = nullptr;
    wexa::Node* spriteBg = nullptr;
    wexa::Image* spriteCenter = nullptr;

    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
    void onCreate() override;
    void dispose() override;

    void _onTouchBegin(wexa::EventContext& context);
    void _onTouchMove(wexa::EventContext& context);
    void _onTouchEnd(wexa::EventContext& context);
    void _onClick(wexa::EventContext& context);

    // A finger of this widget steers the shared joystick now.
    bool isSteering() const;

protected:
    void onVisibilityChanged() override;

private:
    // Ends the steering touch: images back to rest, JoyStick::endDir, the end message.
    void finishTouch();
    // Both images at the widget's centre with alpha 0.
    void putAtRest();
    // Each frame: a steering touch whose widget left the stage or whose finger's touch
    // is gone ends here.
    void watchSteering();

    Timer watcher_;
};
