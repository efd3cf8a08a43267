// The in-world offer zones: trigger areas of a stage view that open a rewarded-ad offer
// when the player's hole drives in. A zone grants nothing itself; the offer popup's ad
// flow does. The five kinds (AdOfferHitAreas.h) share one rule and differ in its data:
//
//   1. the entering collider is the hole (HoleEntry.h);
//   2. the kind's remote switch is 1;
//   3. the mode is not 26 or 28 (every kind but the speed zone);
//   4. bHited is set (cleared whenever the hole leaves);
//   5. prize zone: the app has run at least prize_dialog_time[1] seconds;
//   6. wall clock (Tools::nowSecond) minus the kind's mark is at least the cooldown;
//   7. mgrAdv::checkActive(ad point);
//   8. add-time, scale and speed zones: in a do_not_show_ad mode, stop;
//   9. the offer panel is registered (otherwise logged and skipped);
//  10. the kind's mark is set to now;
//  11. add-time zone: "MSG_FISH_BOSS_CAN_NOT_MOVE" is posted (the hole stands still);
//  12. the offer opens by name (ProgressPanels).
// A failed step ends the handling silently and takes no mark, so a mode without ads or
// a missing panel restarts no cooldown. A mark later than now (the clock was set back)
// counts as passed, so a clock change cannot block a zone for good.
#pragma once
#include "framework/event/IEventListener.h"
#include "platform/kestle/Collider.h"
#include "platform/kestle/Component.h"
#include "platform/kestle/GameObject.h"
#include "platform/tween/Sequence.h"

#include <cstdint>

#include <glm/glm.hpp>

// What tells one offer-zone kind from another.
struct OfferZoneRule {
    const char* zoneName = "";
    int32_t (*isOn)() = nullptr;     // the remote switch, 1 = on
    int32_t (*cooldown)() = nullptr; // seconds, checked
    int64_t* mark = nullptr;         // the kind's wall-clock mark (mgrGame static)
    void (*takeMark)() = nullptr;    // sets the mark to now
    const char* adPoint = "";
    bool excludeBossModes = true;    // modes 26 and 28 open nothing
    bool testNoAdModes = false;      // do_not_show_ad modes open nothing
    bool stopHoleFirst = false;      // "MSG_FISH_BOSS_CAN_NOT_MOVE" before opening
    bool waitSinceStart = false;     // prize_dialog_time[1] seconds after start
    const char* panel = "";
};

class AdOfferHitArea : public kestle::Behaviour, public IEventListener {
public:
    static constexpr const char* MSG_FISH_BOSS_CAN_NOT_MOVE = "MSG_FISH_BOSS_CAN_NOT_MOVE";

    kestle::Handle<kestle::GameObject> iconObject;
    bool bHited = false;
    glm::vec3 originPos{0.0f};
    tween::SequencePtr seqAni;

    bool isListenerValid() override { return !isDestroyed(); }

    virtual const OfferZoneRule& rule() const = 0;

    void onContactBegin(kestle::Collider& other) override;
    void onContactEnd(kestle::Collider& other) override;

    // Steps 2 to 12 for a hole that has just entered; true when the offer was opened.
    bool tryOpenOffer();
};
