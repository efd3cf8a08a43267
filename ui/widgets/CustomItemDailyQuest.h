// One quest of a daily-quest list (item "ui://main/CustomItemDailyQuest"). No screen of the
// game fills it: its receive button only writes a log line.
#pragma once
#include "framework/view/CustomComponent.h"

#include <string>

namespace wexa {
class Button;
class Group;
class Image;
class Loader;
class ProgressBar;
class Text;
} // namespace wexa

class CustomItemDailyQuest : public CustomComponent {
public:
    static constexpr const char* URL = "ui://main/CustomItemDailyQuest";

    wexa::Image* spriteOk = nullptr;
    wexa::Text* textName1 = nullptr;
    wexa::Text* textCount = nullptr;
    wexa::Text* textName2 = nullptr;
    wexa::Text* textRewardMoney = nullptr;
    wexa::Text* textProgress = nullptr;
    wexa::Group* groupReceiveMoney = nullptr;
    wexa::Loader* loaderRewardMoneyIcon = nullptr;
    wexa::ProgressBar* progressBar = nullptr;
    wexa::Button* buttonReceive = nullptr;

    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
    void onCreate() override {}

    void on_click_buttonReceive();
};
