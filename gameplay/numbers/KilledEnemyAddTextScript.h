// The floating text the player's hole shows when it swallows a computer hole of the
// battle mode. The hole takes it from the pool under "killedEnemyAddText" (or copies the
// swallowed hole's model), places and shows it and calls showText; the text's child
// floats up 4 units in half a second and the text goes back to the pool.
//
// Which model a kill's payload names is known only to the battle mode, which installs
// the answer with setModelOfKill when it starts (see modelOfKill).
#pragma once
#include "platform/kestle/Component.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Object.h"

#include <any>
#include <functional>

class KilledEnemyAddTextScript : public kestle::Behaviour {
public:
    kestle::Handle<kestle::GameObject> addTextObject;

    void showText();

    // The text model of the swallowed hole in a "MSG_PLAYER_KILL_ENEMY_HOLE" payload;
    // null when the payload names none (or no mode installed the lookup).
    using ModelOfKill = std::function<kestle::GameObject*(const std::any& payload)>;
    static void setModelOfKill(ModelOfKill f);
    static kestle::GameObject* modelOfKill(const std::any& payload);

    // A spare text from the pool, else a copy of `model`; inactive, without a parent.
    // Null when neither gives a text with this component.
    static KilledEnemyAddTextScript* take(const kestle::GameObject* model);

private:
    void finish();
};
