// One game of the reward cross-promotion list (item "ui://channel/CustomTryPlayWechat"):
// the other game's icon and, until its reward was claimed, the amount of the reward for
// trying it.
#pragma once
#include "framework/view/CustomComponent.h"

#include <cstdint>
#include <string>
#include <vector>

namespace wexa {
class Group;
class Image;
class Loader;
class Text;
} // namespace wexa

class CustomTryPlayWechat : public CustomComponent {
public:
    static constexpr const char* URL = "ui://channel/CustomTryPlayWechat";

    int32_t dataIndex = 0;
    wexa::Loader* loaderIcon = nullptr;
    wexa::Image* loaderItemIcon = nullptr;
    wexa::Text* labelItemAmount = nullptr;
    wexa::Group* groupReward = nullptr;

    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
    void onCreate() override {}

    // rewards: [item id, amount] pairs; the first pair's amount is shown. A list without
    // a whole first pair shows no reward.
    void setGameInfo(const std::string& url, const std::vector<std::vector<int>>& rewards, bool bGeted);
};
