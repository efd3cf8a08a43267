// Marks a container of swallowable objects in a stage view; no behaviour.
#pragma once
#include "platform/kestle/Component.h"

class EatableContainerScript : public kestle::Behaviour {};
