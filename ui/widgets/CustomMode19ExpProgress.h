// The level bar of the flying-saucer mode (main game panel node cc_comMode19Exp): "Lv" and
// the level from 1, and the experience made towards the next level on the saucer's own
// thresholds, refilled on "MSG_UFO_EXP_CHANGED".
#pragma once
#include "ui/widgets/ModeHudParts.h"

#include <any>
#include <string>

class CustomMode19ExpProgress : public ModeExpProgress {
public:
    static constexpr const char* URL = "ui://pgame/CustomMode19ExpProgress";

    std::string getSourceName() override { return URL; }
    void onCreate() override;
    void fillData();
    void onMsgUFOExpChange(const std::any& data);
};
