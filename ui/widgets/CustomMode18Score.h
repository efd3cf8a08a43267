// The score of the small-man mode (main game panel node cc_LRT_comMode18Score):
// "当前分数:" and the score, refilled on "MSG_SMALL_MAN_EXP_CHANGED".
#pragma once
#include "ui/widgets/ModeHudParts.h"

#include <any>
#include <string>

class CustomMode18Score : public ModeScore {
public:
    static constexpr const char* URL = "ui://pgame/CustomMode18Score";

    std::string getSourceName() override { return URL; }
    void onCreate() override;
    void fillData();
    void onMsgSmallManExpChange(const std::any& data);
};
