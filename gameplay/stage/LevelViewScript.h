// The base of every stage view's root component: the view's bridge, border, letters
// container and the weak-phone container, and the hole and stage controller the
// controller hands it when the view is prepared. Mode views derive from it.
#pragma once
#include "framework/event/IEventListener.h"
#include "platform/kestle/Component.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Object.h"

class playerHoleRealScript;
class stageBase;

class LevelViewScript : public kestle::Behaviour, public IEventListener {
public:
    bool isListenerValid() override { return !isDestroyed(); }
    // Called when the view is ready and when the player continues after the bridge.
    virtual void adaptCamera() {}
    // Modes that replace the hole by objects of their own (the shooter mode's units)
    // name the object the hole root and the camera rig stand on, and build their stage
    // once the controller has placed the view.
    virtual kestle::GameObject* coinShootRoot() { return nullptr; }
    virtual void initStage() {}
    // Called after every load of the view in the modes that place the hole themselves
    // (the small-man and flying-saucer modes).
    virtual void adaptHolePosAndCamera() {}

    kestle::Handle<kestle::GameObject> brigeObject;
    kestle::Handle<kestle::GameObject> mapBorderObject;
    kestle::Handle<kestle::GameObject> nextContainerObject;
    kestle::Handle<kestle::GameObject> badPhoneEatObjectContainer; // may be empty
    kestle::Handle<playerHoleRealScript> currPlayerHoleRealScript;
    kestle::Handle<stageBase> stageRef;
};
