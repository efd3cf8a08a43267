// The stage view of the flying-saucer mode (19): the saucer beams up walking men while
// its energy drains every second, faster the longer it flies; every swallowed object
// gives a point back. The view places the hole, spawns 90 men ahead of it, replaces
// every beamed-up man half a second later and tops the field up when the saucer grows.
// When the energy is gone it posts "MSG_UFO_BOMB" (the hole explodes and then posts
// "MSG_UFO_NON_ENERGY", which the stage controller answers).
#pragma once
#include "modes/smallman/WalkerFieldView.h"

#include "framework/timer/Timer.h"

class UFOLevelView2901Script : public WalkerFieldView {
public:
    int smallManCount = 0;
    bool bStarted = false;
    Timer loopTimer;

    void onBegin() override;
    void onRemoved() override {
        loopTimer.stop();
        WalkerFieldView::onRemoved();
    }

    // Spawns `initCount` men ahead of the hole (90 when below 1), walking when asked.
    void initOtherSmallMan(int initCount, bool bAutoMove);
    // Starts the 1 s energy loop; a running one is stopped first.
    void refreshEnergyUFO();
    void onEnergyTick();
    void onMsgSmallManPauseLeftTime() { stopAllWalks(); }

    void onMsgModeStart();
    void onMsgGameRevive();
    void onMsgObjectEated(const std::any& d);
    void onMsgScaleLevelUp();

protected:
    void spawnAfterStart() override { initOtherSmallMan(0, false); }
    void onManSpawned() override { ++smallManCount; }

private:
    bool inGameRegistered_ = false;
};
