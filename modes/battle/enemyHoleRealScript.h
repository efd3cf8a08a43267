// A computer-driven hole of the battle mode (13). It roams its view's area from random
// point to random point at 4 units a second, swallows the mode's objects small enough
// for it, computer holes of a lower level and the player's hole when the player's level
// is lower; a player of a higher level swallows it. A swallowed hole is dead until the
// view's upkeep tick revives it after its delay (5 to 10 ticks, drawn once).
//
// The hole's own trigger (a collider on its object) meets the other holes' eat checks
// (layer "HoleHitEatCheck"). At most five holes of a battle wear a skin of the
// computer-hole skins, pooled per skin like the player's; the cover takes its colour.
#pragma once
#include "framework/event/IEventListener.h"
#include "framework/timer/Timer.h"
#include "platform/kestle/Collider.h"
#include "platform/kestle/Component.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Object.h"
#include "platform/kestle/Template.h"
#include "platform/tween/Sequence.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

class LevelViewScriptBattle;
class stageBase;

class enemyHoleRealScript : public kestle::Behaviour, public IEventListener {
public:
    bool isListenerValid() override { return !isDestroyed(); }

    kestle::Handle<kestle::GameObject> holeCoverObject;
    kestle::Handle<kestle::GameObject> killedEnemyAddTextObject;
    kestle::Handle<kestle::GameObject> battleViewObject; // the parent again after a revival
    kestle::Handle<kestle::GameObject> enemyArrowObject;
    int enemyLv = 0;
    int index = 666;
    int reviveCountDown = 0;
    std::string enemyName;
    int killCount = 0;
    int currUsingSkinId = 0;
    kestle::Handle<kestle::GameObject> currUsingSkinObject;
    bool bStarted = false;
    bool bGameOver = false;
    bool bEated = false;
    bool bCanRevive = false;
    tween::SequencePtr moveSeq;
    kestle::Handle<kestle::GameObject> areaLeftBottomHolder, areaRightTopHolder;
    kestle::Handle<stageBase> stageRef;
    glm::vec3 targetPos{0.0f};
    int _oriReviveCountDown = 0;

    void onBegin() override;
    void onEnabled() override;
    void onRemoved() override;
    void onContactBegin(kestle::Collider& other) override;

    // Shown at a new place (made or revived) this frame or the last: the physics step
    // that carries a kinematic body there sweeps it along the way, and what it meets on
    // that way is not a fight or a swallow.
    bool justPlaced() const;

    bool revive();
    void startMove();
    void stopMove();
    void showArrow();
    void hideArrow();
    int getEnemyLv() const { return enemyLv; }

    void refreshUsingSkin();
    void cleanSkin();

    void onMsgHoleScaleLevelUpgradeSuc();
    void onMsgDuiZhanStart();
    void onMsgPlayerHoleKilled();
    void onMsgBattleGameRevive();
    void onMsgDuiZhanNonLeftTime();

    // The battle view this hole stands in (its parent's), null while it is swallowed.
    LevelViewScriptBattle* parentView() const;
    // The view that made it (found through battleViewObject), even while swallowed.
    LevelViewScriptBattle* ownerView() const;
    // The uniform scale of a level's hole_scale_db row; 1 (logged) without one.
    static float scaleOfLevel(int level);

private:
    void fightHole(enemyHoleRealScript& other);
    void fightPlayer(kestle::GameObject& playerHole);
    void halt();
    void attachSkin(kestle::GameObject& model);
    void onSkinLoaded(int requestedId, const std::shared_ptr<kestle::Template>& t);
    void tint();
    void faceTarget(kestle::GameObject& model) const;
    void playSkinState(const char* state);
    int placedFrame_ = -10;
};
