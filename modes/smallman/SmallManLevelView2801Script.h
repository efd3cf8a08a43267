// The stage view of the small-man mode (18): a field of walking men that the hole
// swallows against a clock. After the stage controller has loaded the view it places
// the hole at a start point and spawns the ring of 60 men, 120 field men of weighted
// levels and 5 standing court men; every swallowed man is replaced by one of his level
// 15 to 20 units ahead of the hole, so the field keeps 185 men.
//
// The clock counts whole seconds from the play's start message; each second posts the
// left time ("MSG_REFRSH_SMALL_MAN_LEFT_TIME", "mm:ss") or, once none is left,
// "MSG_SMALL_MAN_NON_LEFT_TIME", which the stage controller answers by pausing it.
#pragma once
#include "modes/smallman/FieldRules.h"
#include "modes/smallman/WalkerFieldView.h"

#include "framework/timer/Timer.h"

class SmallManLevelView2801Script : public WalkerFieldView {
public:
    bool bStarted = false;
    int goneTimeCount = 0;
    int maxTimeCount = 70;
    Timer loopTimer;

    void onBegin() override;
    void onRemoved() override {
        loopTimer.stop();
        WalkerFieldView::onRemoved();
    }

    // Stops a running clock and starts a new 1 s loop.
    void calculateTime();
    void onClockTick();

    void onMsgModeStart();
    void onMsgGameRevive();
    void onMsgPauseLeftTime();
    void onMsgResumeLeftTime();
    void onMsgModeChooseUiShowing();
    void onMsgJoyStickerBegin();
    void onMsgObjectEated(const std::any& d);

protected:
    void spawnAfterStart() override;

private:
    bool inGameRegistered_ = false;
};
