// Registrations of the prop components that have no code of their own.
#include "gameplay/props/CleanerBeibaoHolderScript.h"
#include "gameplay/props/EatableContainerScript.h"

#include "platform/kestle/ComponentRegistry.h"

KESTLE_COMPONENT(CleanerBeibaoHolderScript) { c.field("maxScale", &CleanerBeibaoHolderScript::maxScale); }
KESTLE_COMPONENT(EatableContainerScript) {}
