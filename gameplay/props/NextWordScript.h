// The container of a view's "next" letters: at start each direct child's own material
// goes to queue 2800, so the letters draw after the props. The hole points its "next"
// arrow at this object.
#pragma once
#include "platform/kestle/Component.h"

class NextWordScript : public kestle::Behaviour {
public:
    void onBegin() override;
};
