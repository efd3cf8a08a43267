// The timed progress ring: the boss clock's ring that the hole's count-down widget
// (MakeTimer) and the boss views fill and colour. Its child "art_circleProgress" draws
// it; the renderer's own material takes the angle ("_Angle", 0..360) and the colour
// ("_MainColor"), so each ring is coloured on its own. Changes run on the wall clock.
//
//   ring->setProgress(0.5f);                    // half a ring
//   ring->setProgressColor(1, 0.0039f, 0.0039f, 1);
//   ring->tweenToProgress(0.2f, [] { ... });   // an animated change (2 s per 360)
//
// `foodIconObject`, when set, goes with the ring.
#pragma once
#include "gameplay/hole/ProgressUnlockScript.h"

#include <functional>

class ProgressUnlockScriptToTime : public ProgressUnlockScript {
public:
    kestle::Handle<kestle::GameObject> foodIconObject;

    void onRemoved() override;

    void setProgressColor(float r, float g, float b, float a);
    // Progress 0, then a change to 1 (at once when no change ran before).
    void startReady(std::function<void()> callback);

protected:
    const char* ringChildName() const override { return "art_circleProgress"; }
    std::int64_t nowMs() const override;
    kestle::Material* ringMaterial() override;
};
