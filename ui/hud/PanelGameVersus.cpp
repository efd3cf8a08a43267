// The main game panel's displays of the battle mode (13): the player's kill count, the
// five rows of the rank list (the player's row in red), the battle clock, and the map
// choice that starts the mode on the chosen map's stage.
#include "ui/hud/HudText.h"
#include "ui/hud/PanelGame.h"

#include "modes/battle/rankItem.h"

#include "progress/mgrGame.h"

#include "framework/utils/Tools.h"
#include "platform/kestle/Log.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {
constexpr std::uint32_t kPlayerRowColour = 0xff0000ff;
constexpr std::uint32_t kOtherRowColour = 0xffffffff;
constexpr int kRankRows = 5;

wexa::Text* rowText(wexa::Component* rank, const char* name, int row) {
    return rank ? dynamic_cast<wexa::Text*>(rank->getChild(name + std::to_string(row))) : nullptr;
}
} // namespace

void PanelGame::onMsgRefreshPlayerKillEnemyCount(const std::any& data) {
    const int* k = std::any_cast<int>(&data);
    if (!bound_ || !k) return;
    hud::setText(*labelDuiZhanKillEnemyCount, "斩杀" + std::to_string(std::max(*k, 0)) + "个对手");
}

void PanelGame::onMsgRefreshRankData(const std::any& data) {
    const auto* list = std::any_cast<std::vector<rankItem>>(&data);
    if (!bound_ || !list) return;
    refreshRank(*list);
}

void PanelGame::refreshRank(const std::vector<rankItem>& list) {
    const int rows = std::min(kRankRows, static_cast<int>(list.size()));
    for (int i = 1; i <= rows; ++i) {
        const rankItem& item = list[static_cast<size_t>(i - 1)];
        const std::uint32_t colour = item.index == rankItem::kPlayerIndex ? kPlayerRowColour : kOtherRowColour;
        if (auto* name = rowText(comRankTip, "labelRankName", i)) {
            hud::setText(*name, std::to_string(i) + "." + item.name);
            name->setColor(colour);
        }
        if (auto* count = rowText(comRankTip, "labelRankCount", i)) {
            hud::setText(*count, std::to_string(item.killCount) + "分");
            count->setColor(colour);
        }
    }
    // Rows beyond a shorter list are emptied, so no one left over from an earlier list
    // still stands in the ranking.
    for (int i = rows + 1; i <= kRankRows; ++i)
        for (const char* label : {"labelRankName", "labelRankCount"})
            if (auto* t = rowText(comRankTip, label, i)) hud::setText(*t, "");
}

void PanelGame::onMsgRefreshDuiZhanLeftTime(const std::any& data) {
    const std::string* text = std::any_cast<std::string>(&data);
    if (bound_ && text) hud::setText(*lableDuiZhanLeftTime, *text);
}

void PanelGame::onMsgDuiZhanNonLeftTime(const std::any&) {
    if (bound_) hud::setText(*lableDuiZhanLeftTime, Tools::formatTime(0));
}

void PanelGame::onMsgDuiZhanChooseMap(const std::any& data) {
    const int* mapId = std::any_cast<int>(&data);
    if (!mapId) return;
    kestle::Log::info("PanelGame: versus map " + std::to_string(*mapId));
    mgrGame::setCurrDuiZhanStageIdByMapId(*mapId);
    currentTimeDuiZhanMapId = *mapId;
    startGameByModeId(13);
    lastTimeDuiZhanMapId = *mapId;
}
