// The level bar of the small-man mode (main game panel node cc_comMode18Exp): "Lv" and the
// level from 1, and the experience made towards the next level, refilled on
// "MSG_SMALL_MAN_EXP_CHANGED".
#pragma once
#include "ui/widgets/ModeHudParts.h"

#include <any>
#include <string>

class CustomMode18ExpProgress : public ModeExpProgress {
public:
    static constexpr const char* URL = "ui://pgame/CustomMode18ExpProgress";

    std::string getSourceName() override { return URL; }
    void onCreate() override;
    void fillData();
    void onMsgSmallManExpChange(const std::any& data);
};
