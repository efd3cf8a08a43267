// The score of the flying-saucer mode (main game panel node cc_LRT_comMode19Score):
// "当前分数:" and the score, refilled on "MSG_UFO_EXP_CHANGED".
#pragma once
#include "ui/widgets/ModeHudParts.h"

#include <any>
#include <string>

class CustomMode19Score : public ModeScore {
public:
    static constexpr const char* URL = "ui://pgame/CustomMode19Score";

    std::string getSourceName() override { return URL; }
    void onCreate() override;
    void fillData();
    void onMsgUFOExpChange(const std::any& data);
};
