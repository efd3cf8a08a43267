// The count-down widget the hole carries (on its countDownTimeObj) in the clocked
// modes: the seconds left as 3D digits and a ring that empties smoothly and turns
// yellow below 20 s and red below 10 s.
//
//   "MSG_REFRSH_FISS_BOSS_LEFT_TIME"        text of whole seconds ("90" shows 01h30)
//   "MSG_REFRSH_FISS_BOSS_LEFT_TIME_RATIO"  text of the fraction left ("0.25")
//
// A higher fraction shows at once; a lower one is reached in 20 steps of 0.05 s on a
// loop timer owned by the widget's object (a new update restarts the run-down from
// where the ring stands). Text that is not a number is logged and ignored.
#pragma once
#include "framework/event/IEventListener.h"
#include "framework/timer/Timer.h"
#include "platform/kestle/Color.h"
#include "platform/kestle/Component.h"
#include "platform/kestle/Object.h"

#include <any>
#include <string>

class CustomNumberScript;
class ProgressUnlockScriptToTime;

class MakeTimer : public kestle::Behaviour, public IEventListener {
public:
    static constexpr const char* MSG_LEFT_TIME = "MSG_REFRSH_FISS_BOSS_LEFT_TIME";
    static constexpr const char* MSG_LEFT_TIME_RATIO = "MSG_REFRSH_FISS_BOSS_LEFT_TIME_RATIO";
    static constexpr int kRunDownSteps = 20;
    static constexpr float kRunDownInterval = 0.05f;

    kestle::Handle<CustomNumberScript> TimerNumber;
    kestle::Handle<ProgressUnlockScriptToTime> scriptProgressLeftTime;
    Timer mainGameLeftTimeProTimer;

    void onBegin() override;
    void onRemoved() override;
    bool isListenerValid() override { return !isDestroyed(); }

    // e: text of whole seconds.
    void refreshTime(const std::any& e);
    // e: text of the fraction of time left.
    void onMsgRefreshFishBossLeftTimeRatio(const std::any& e);

    // The ring colour for `seconds` left: green from 20, yellow from 10, red below.
    static kestle::Color ringColour(int seconds);
    // The ratio text a sender posts: left / total, "0" for a total of 0 or less.
    static std::string ratioText(float left, float total);
};
