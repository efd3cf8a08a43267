/*
 * Registers the bullet component with its level as a named field.
 */
#include "modes/shooter/ShooterBulletScript.h"

#include "platform/kestle/ComponentRegistry.h"

KESTLE_COMPONENT(ShooterBulletScript) { c.field("lv", &ShooterBulletScript::lv); }
