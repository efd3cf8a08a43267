// The donut mode's clue-tip zones: when the hole drives in and no tip panel is open,
// they open "PanelDonutSingleTip" (by name, through ProgressPanels). AdDonutTipHitArea
// shows its own tip (`tipIndex`) once and then deactivates its object;
// AdDonutTipUpgradeArea shows the tip list (index 0) and stays. Both bob: they rise by
// 0.4 over 0.8 s at start, then move down 0.8 and up 0.8, 0.8 s each with in-out
// quadratic easing, for ever; the running sequence is `seq`, killed with the zone.
#pragma once
#include "gameplay/adzones/PanelDonutSingleTipContext.h"

#include "framework/event/IEventListener.h"
#include "platform/kestle/Collider.h"
#include "platform/kestle/Component.h"
#include "platform/tween/Sequence.h"

#include <cstdint>

namespace adzones {
inline constexpr const char* PANEL_DONUT_SINGLE_TIP = "PanelDonutSingleTip";
} // namespace adzones

class AdDonutTipArea : public kestle::Behaviour, public IEventListener {
public:
    tween::SequencePtr seq;

    bool isListenerValid() override { return !isDestroyed(); }

    void onBegin() override;
    void onRemoved() override;
    void onContactBegin(kestle::Collider& other) override;

    // Steps 2 to 5 for a hole that has just entered; true when the panel was opened.
    bool tryOpenTip();

protected:
    virtual PanelDonutSingleTipContext tipContext() const = 0;
    virtual void afterOpen() {}

private:
    void startBobbing();
    tween::TweenPtr rise_;
};

class AdDonutTipHitArea : public AdDonutTipArea {
public:
    int32_t tipIndex = 0;
    bool bSingle = false; // set on the template, not read

protected:
    PanelDonutSingleTipContext tipContext() const override;
    void afterOpen() override;
};

class AdDonutTipUpgradeArea : public AdDonutTipArea {
protected:
    PanelDonutSingleTipContext tipContext() const override { return {}; }
};
