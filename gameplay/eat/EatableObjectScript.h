// A prop the hole can swallow. When the hole's eat trigger (layer "HoleHitEatCheck")
// touches it, it gets gravity and falls through the ground's opening, pulled towards
// the hole's centre in some cases; after it leaves the trigger it is tested each frame
// until it is below -3 (swallowed: "MSG_OBJECT_EATED_SUCCESSED" with itself) or comes to
// rest. On tornado stages, and in mode 7 with the cleaner, a hole of high enough scale
// level takes it at once instead; a smaller hole makes it shake.
//
// Idle props cost nothing per frame: the per-frame work (onEatFrame: the pull, then
// updateCheckStop) runs only for props in EatableActiveSet, those that are falling or
// being checked. Subclasses that override the engine's onFrame call onEatFrame for the
// base's share.
#pragma once
#include "framework/event/IEventListener.h"
#include "platform/kestle/Collider.h"
#include "platform/kestle/Component.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Object.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"

#include <glm/glm.hpp>

class playerHoleRealScript;

class EatableObjectScript : public kestle::Behaviour, public IEventListener {
public:
    bool isListenerValid() override { return !isDestroyed(); }

    int iEatType = 1;
    int colorType = 0;
    int tornadoLevel = 0;
    bool bSmallMan = false;
    int UFOLevel = 0;
    bool bMainGameKey = false;
    bool bMainGamePrizeBox = false;
    bool bConcertEgg = false;
    float concertMoveSpeed = 1;
    bool bConcertCanMove = false;
    bool bTornado = false;
    bool bHiting = false;
    bool bCheckStop = false;
    bool bEated = false;
    kestle::Handle<playerHoleRealScript> currPlayerHoleRealScript;
    glm::vec3 originLocalScale{1.0f};
    tween::SequencePtr seqTornadoGuide;
    glm::vec3 targetPos{0.0f};
    tween::SequencePtr moveSeq;

    static constexpr const char* kEatCheckLayer = "HoleHitEatCheck";

    void onCreated() override;
    void onBegin() override;
    void onRemoved() override;
    void onContactBegin(kestle::Collider& other) override;
    void onContactEnd(kestle::Collider& other) override;

    // The base's per-frame work, run by EatableActiveSet while the prop is active.
    virtual void onEatFrame();
    virtual void updateCheckStop();

    // Mode 30 walking.
    void onMsgConcertModeManStartMove();
    void startMove(glm::vec3 dafaultTargetPos);
    void playMove();
    void playIdle();
    void stopMove();

    // True while the prop needs its per-frame work.
    bool needsFrameWork() const { return !bTornado && !bEated && (bHiting || bCheckStop); }

protected:
    // Joins the active set when the prop needs its per-frame work.
    void wake();
    // The too-heavy shake: an endless turn about y by +5, -10 and back from the
    // transform's local angles now.
    static tween::SequencePtr makeShake(kestle::Transform& t);
    // How a taken object flies into the hole's attachment: two turns of `spinSeconds`
    // each, a move of `moveSeconds` and a shrink to 0.3 over `shrinkSeconds`.
    struct FlyIn {
        float spinSeconds;
        tween::RotateMode spinMode;
        float moveSeconds;
        float shrinkSeconds;
    };
    // Drops the rest of a breakable group, parents the object to `carrier` and flies it
    // to `goal` (in the carrier's space); 0.45 s later it goes under the hole's object,
    // inactive. Reports it swallowed ("MSG_OBJECT_EATED_SUCCESSED") at once.
    void flyInto(kestle::GameObject& carrier, glm::vec3 goal, playerHoleRealScript& hole, const FlyIn& how);

    // Taken by an attachment: eaten (no fall test), kinematic without gravity, its mesh
    // collider off, its shake stopped.
    void takeObject();

private:
    void notEnough(playerHoleRealScript& hole);
    // Takes the prop and swallows it after a random delay, or shakes it when too big.
    void takeOrShake(playerHoleRealScript& hole, bool pass, bool tornado);
    void stopShake();
    void tornadoSwallow(playerHoleRealScript& hole);
    void cleanerSwallow(playerHoleRealScript& hole);
    void playState(const char* state);
};
