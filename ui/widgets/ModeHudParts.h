// What the HUD widgets of the small-man mode (18) and the flying-saucer mode (19)
// share: the level bar with its experience thresholds from "hole_scale_db" (levels
// count from 0 and show from "Lv1"), and the score label. Each widget reads the
// progression state in fillData and fills again on its mode's change message.
#pragma once
#include "framework/view/CustomComponent.h"

#include <string>

namespace wexa {
class ProgressBar;
class Text;
} // namespace wexa

namespace widgets {
// The experience bar's percentage (0 to 100) at `level` with `exp`, against the
// "upgradeNeedExp" thresholds (mode 18) or the "mode19UpgradeNeedExp" ones (mode 19).
// Full when the table has no next level (or the next level needs no more), empty for
// no experience.
double expPercent(int level, int exp, bool ufo);
std::string levelText(int level);
std::string scoreText(int score);
} // namespace widgets

// The experience bar of a mode: the bar and the level label are filled; the energy
// boxes are bound but left alone.
class ModeExpProgress : public CustomComponent {
public:
    wexa::ProgressBar* progressBarExp = nullptr;
    wexa::Component* comMaxEnergy = nullptr;
    wexa::Text* labelMaxEnergy = nullptr;
    wexa::Component* comCurEnergy = nullptr;
    wexa::Text* labelCurEnergy = nullptr;
    wexa::Text* labelLevel = nullptr;

    void getExportNodeNames() override;

protected:
    void show(int level, int exp, bool ufo);
};

// The score label of a mode.
class ModeScore : public CustomComponent {
public:
    wexa::Text* labelCurScore = nullptr;

    void getExportNodeNames() override;

protected:
    void show(int score);
};
