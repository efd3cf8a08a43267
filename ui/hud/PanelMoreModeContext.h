// Context of the more-modes panel: the main game panel whose doClickModeBtn it calls
// with the chosen mode before it closes itself.
#pragma once
#include <memory>

class PanelGame;

struct PanelMoreModeContext {
    std::weak_ptr<PanelGame> panelGame;
};
