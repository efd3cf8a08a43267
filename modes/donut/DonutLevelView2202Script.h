// The second donut stage's view: three rabbit QTEs. Each flies the camera back and up
// from the hole, looking at it, then swallows the QTE's rabbits one by one (a heart over
// the hole for each, 0.6 s apart), and puts the camera back. After the third the camera
// shakes and the hole throws its rabbits up while the bump container jumps, freeing the
// objects in it for any hole level.
//
// While a QTE or the shake runs the stage controller's bQteExecuting is set and the
// hole stands still; a QTE that comes due meanwhile waits for the running one.
#pragma once
#include "modes/donut/DonutLevelViewScript.h"

#include "framework/timer/Timer.h"
#include "platform/tween/Sequence.h"

#include <deque>
#include <functional>

class DonutLevelView2202Script : public DonutLevelViewScript {
public:
    kestle::Handle<kestle::GameObject> rabbitContainer1, rabbitContainer2, rabbitContainer3;
    kestle::Handle<kestle::GameObject> heartObject;
    kestle::Handle<kestle::GameObject> bumpObjectContainer;
    kestle::Handle<kestle::GameObject> qte1WallContainer, qte2WallContainer, qte3WallContainer;

    static constexpr float kCameraSeconds = 0.8f;
    static constexpr float kRabbitSeconds = 0.6f;
    static constexpr float kShakeDelay = 2.0f;

    void onRemoved() override;
    void execQte0() override;
    void execQte1() override;
    void execQte2() override;

    // Runs a rabbit QTE; waits for a running one first.
    void doQute(kestle::GameObject* rabbitContainer, float forward, float up, std::function<void()> done = {});
    void holeBump();
    bool qteRunning() const { return running_; }
    size_t pendingQtes() const { return pending_.size(); }

private:
    struct Qte {
        kestle::Handle<kestle::GameObject> container;
        float forward = 0, up = 0;
        std::function<void()> done;
    };
    void startQte(Qte q);
    void finishQte(const Qte& q, glm::quat cameraRotation);
    void shakeAndBump();
    void setExecuting(bool on);
    void runNext();

    bool running_ = false;
    bool shaking_ = false;
    std::deque<Qte> pending_;
    tween::SequencePtr cameraSeq_, shakeSeq_, bumpSeq_;
};
