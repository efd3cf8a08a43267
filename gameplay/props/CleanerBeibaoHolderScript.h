// The cleaner attachment's backpack; the hole and the money machine read its largest size.
#pragma once
#include "platform/kestle/Component.h"

class CleanerBeibaoHolderScript : public kestle::Behaviour {
public:
    float maxScale = 2;
};
