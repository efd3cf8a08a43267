// mgrGame: the chest offer that the main game panel asks for from its periodic refresh.
//
// The remote list chest_dialog gives three time marks c0 < c1 < c2 (seconds of engine
// time). The first offer of a run comes at c0 and offers the diamond chest (3); later
// offers use three windows measured from the previous offer: [c0, c1), [c1, c2) and
// [c2, ...), each once, and the third starts the cycle over. A chest offered and not
// yet collected is not offered again until the chest panel collects it.
#include "progress/mgrGame.h"

#include "progress/ProgressPanels.h"

#include "framework/config/cop_db.h"
#include "framework/utils/Tools.h"
#include "framework/view/Director.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Time.h"
#include "services/adv/mgrAdv.h"

namespace {

constexpr const char* CHEST_AD_POINT = "chest_get_item";
constexpr int FIRST_OFFER_CHEST = 3;

float mark(size_t i) {
    static const int defaults[] = {10, 200, 300};
    const auto& list = db::cop_db::chest_dialog;
    return static_cast<float>(i < list.size() ? list[i] : defaults[i]);
}

bool isOut(int chestId) {
    const auto& d = mgrGame::currSaveInfo.chestIdToAlertCountsDict;
    return d && d->contains(std::to_string(chestId));
}

bool offer(int chestId, float t) {
    mgrGame::alertedChestCount += 1;
    auto& d = mgrGame::currSaveInfo.chestIdToAlertCountsDict;
    if (!d) d.emplace();
    // Written with the next save of the record, like the rest of the run's changes.
    d->set(std::to_string(chestId), mgrGame::alertedChestCount);
    mgrGame::fChestAlertTime = t;
    PanelChestContext ctx;
    ctx.chestId = chestId;
    ProgressPanels::openPanel(ProgressPanels::PANEL_CHEST, ctx);
    return true;
}

} // namespace

bool mgrGame::tryAlertChestDialog() {
    if (Director::isOtherUiDialogShow()) return false;
    if (usingModeId == 26 || usingModeId == 28) return false;
    if (!ProgressPanels::canOpen(ProgressPanels::PANEL_CHEST)) return false;
    if (!mgrAdv::checkActive(CHEST_AD_POINT)) return false;

    float t = kestle::Time::time();
    float c0 = mark(0), c1 = mark(1), c2 = mark(2);

    if (chestDialgList[0] == 0 && t >= c0 && fChestAlertTime == 0.0f) {
        if (isOut(FIRST_OFFER_CHEST)) {
            // The diamond chest is still waiting to be collected: no first offer, but the
            // windows start from now, so the other chests are still offered in this run.
            fChestAlertTime = t;
            chestDialgList[0] = 1;
            return false;
        }
        offer(FIRST_OFFER_CHEST, t);
        chestDialgList[0] = 1;
        return true;
    }

    float d = t - fChestAlertTime;
    int window = -1;
    if (c0 <= d && d < c1 && chestDialgList[0] == 0) window = 0;
    else if (c1 <= d && d < c2 && chestDialgList[1] == 0) window = 1;
    else if (d >= c2 && chestDialgList[2] == 0) window = 2;
    if (window < 0) return false;

    int chestId = Tools::random(1, 3);
    if (isOut(chestId)) return false; // the next call draws again
    offer(chestId, t);
    chestDialgList[static_cast<size_t>(window)] = 1;
    if (window == 2) chestDialgList = {0, 0, 0};
    return true;
}
