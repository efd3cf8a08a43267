/*
 * Registers the view's four object references so that templates can fill them; the hole and stage
 * handles are left to code.
 */
#include "gameplay/stage/LevelViewScript.h"

#include "platform/kestle/ComponentRegistry.h"

KESTLE_COMPONENT(LevelViewScript) {
    c.field("brigeObject", &LevelViewScript::brigeObject);
    c.field("mapBorderObject", &LevelViewScript::mapBorderObject);
    c.field("nextContainerObject", &LevelViewScript::nextContainerObject);
    c.field("badPhoneEatObjectContainer", &LevelViewScript::badPhoneEatObjectContainer);
}
