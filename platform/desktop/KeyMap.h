// SDL key codes to engine keys. Takes the key code as a plain int so that no SDL
// header leaves the desktop back end.
#pragma once
#include "platform/kestle/Input.h"

namespace desktop {

// kestle::Key::None for keys the engine does not name.
kestle::Key keyFromSdl(int sdlKeycode);

} // namespace desktop
