/*
 * Shows the calendar kept by mgrSign and pays the reward of a day once it is signed. The free
 * button, the tenfold video and the sign-ahead video all end in signinSuc, the one place that
 * checks the day, records it and pays. Both videos go through requests_, and their answers come
 * back to onMsgAdvShow with the day or item index as parameter. Days count from 1 and calendar
 * items from 0, so item p stands for day p + 1.
 */
#include "ui/panels/PanelSign.h"

#include "ui/panels/PanelGotNewSkin.h"
#include "ui/widgets/CustomGoldBarMain.h"
#include "ui/widgets/CustomItemSign.h"

#include "framework/config/db.h"
#include "framework/mgrSound.h"
#include "framework/utils/Tools.h"
#include "framework/view/Director.h"
#include "framework/view/ExportViewTool.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Button.h"
#include "progress/ProgressPanels.h"
#include "progress/mItem.h"
#include "progress/mgrGame.h"
#include "progress/sign/mgrSign.h"
#include "services/adv/mgrAdv.h"
#include "services/statistics/GameStatistics.h"

PanelSign::PanelSign() { bOpenAndCloseAnim = true; }

void PanelSign::getExportNodeNames() {
    const std::string s = getSourceName();
    ExportViewTool::bindNode(*resNode, s, "comItemCoin", comItemCoin);
    ExportViewTool::bindButton(*resNode, s, "buttonSign", buttonSign, [this] { on_click_buttonSign(); });
    ExportViewTool::bindButton(*resNode, s, "buttonAd", buttonAd, [this] { on_click_buttonAd(); });
    for (int p = 0; p < DAY_ITEMS; ++p) {
        items[p] = dynamic_cast<CustomItemSignBase*>(resNode->getChild("item" + std::to_string(p)));
        if (!items[p]) kestle::Log::error(s + ": day item \"item" + std::to_string(p) + "\" not found");
        else items[p]->onAdvanceSign = [this](int idx) { askAdvanceSign(idx); };
    }
}

void PanelSign::onLoaded() {
    // A context of another type, or none, leaves ctx with an empty closeCb, which
    // on_click_buttonSign tests before calling.
    if (const auto* c = std::any_cast<PanelSignContext>(&context)) ctx = *c;
    // Paired with showPanelGameGridAd in dispose.
    mgrAdv::hidePanelGameGridAd();
    updateCanSignin();
    fillData();
    const int cur = mgrSign::getCurDay();
    auto row = db::sign_db(std::to_string(cur));
    // The video multiplies item counts only, so a day that gives a skin and no second item has
    // nothing to gain from it.
    const bool nothingToMultiply = row && row->bSkin && row->rewardItemId2.empty();
    const bool show = !(!mgrAdv::checkActive(advId) || mgrSign::isSigned(cur) || mgrSign::isAllSigned() ||
                        nothingToMultiply);
    // Comes after updateCanSignin, which can only hide this button; here it gets its final
    // visibility for the opening.
    if (buttonAd) buttonAd->setVisible(show);
    if (show) mgrAdv::statisVideoShow(advId);
    offer_frame::listenAdvShow(*this, [this](const AdvUserData& e) { onMsgAdvShow(e); });
}

void PanelSign::updateCanSignin() {
    if (buttonSign) buttonSign->setTitle("签到");
    // The same test as in on_click_buttonSign: the title has to say close exactly when a tap would
    // close the panel.
    if (mgrSign::isSigned(mgrSign::getCurDay()) || mgrSign::isAllSigned()) {
        if (buttonSign) buttonSign->setTitle("关闭");
        if (buttonAd) buttonAd->setVisible(false);
    }
}

void PanelSign::fillData() {
    for (int p = 0; p < DAY_ITEMS; ++p)
        if (items[p]) items[p]->setGameInfo(p, mgrSign::isSigned(p + 1), mgrSign::isCanSignByDay(p + 1));
}

bool PanelSign::signinSuc(int iDay, bool bAd) {
    auto row = db::sign_db(std::to_string(iDay));
    if (!row) {
        kestle::Log::warning("PanelSign: no sign_db row for day " + std::to_string(iDay));
        return false;
    }
    // The tenfold video pays only the day that is due; a single reward goes to the due
    // day or to a later day that may be signed ahead. A signed day is never paid again.
    const bool ahead = !bAd && !mgrSign::isSigned(iDay) && row->bCanAdvanceSign && iDay > mgrSign::getCurDay();
    const bool allowed = mgrSign::isCanSignByDay(iDay) || ahead;
    // The day is recorded before anything is paid, and setSign runs only for an allowed day. If
    // either says no, the widgets are refreshed and the reward is left out.
    if (!allowed || !mgrSign::setSign(iDay)) {
        kestle::Log::warning("PanelSign: day " + std::to_string(iDay) + " cannot be signed now; nothing paid");
        updateCanSignin();
        fillData();
        return false;
    }
    if (row->pointId != 0) GameStatistics::statisCommonEvent(std::to_string(row->pointId), "0", "0");
    // A count of 50 pays 500 with the video and 50 without.
    const int times = bAd ? AD_MULTIPLE : 1;
    if (mItem::Inst) {
        if (row->bSkin) {
            // On a skin day the first reward id names the skin, unlocked once further down; only
            // the optional second item is multiplied.
            if (!row->rewardItemId2.empty()) mItem::Inst->addItem(row->rewardItemId2, row->count2 * times, -1);
        } else {
            mItem::Inst->addItem(row->rewardItemId, row->count * times, -1);
        }
    }
    if (row->bSkin) {
        const int skinId = Tools::safeParseInt(row->rewardItemId, 0);
        mgrGame::unlockSkinById(skinId);
        PanelGotNewSkinContext c;
        c.skinId = skinId;
        Director::openPanel<PanelGotNewSkin>(c);
    }
    mgrSound::playSoundById("10108");
    updateCanSignin();
    fillData();
    return true;
}

void PanelSign::on_click_buttonSign() {
    kestle::Log::info("---> on_click_buttonSign");
    const int cur = mgrSign::getCurDay();
    if (!mgrSign::isSigned(cur) && !mgrSign::isAllSigned()) {
        signinSuc(cur, false);
        return;
    }
    // Runs on this path only; the panel's other code never calls closeCb.
    if (ctx.closeCb) ctx.closeCb();
    close(false);
}

void PanelSign::on_click_buttonAd() {
    kestle::Log::info("---> on_click_buttonAd");
    // The day is fixed at the tap. If it is no longer due when the video ends, signinSuc refuses
    // it.
    requests_.ask(advId, std::to_string(mgrSign::getCurDay()));
}

void PanelSign::askAdvanceSign(int idx) { requests_.ask(advIdAdvance, std::to_string(idx)); }

void PanelSign::onMsgAdvShow(const AdvUserData& e) {
    if (e.advName != advId && e.advName != advIdAdvance) return;
    // The request check comes last, so a success meant for another request does not use up one of
    // this panel's.
    if (!mgrAdv::answeringMatches(e) || !requests_.answers(e, {advId, advIdAdvance})) return;
    const int n = Tools::safeParseInt(e.param.value_or(""), 0);
    if (e.advName == advId) {
        if (buttonAd) buttonAd->setVisible(false);
        signinSuc(n, true);
    } else {
        // The sign-ahead request carries the item index, the tenfold one the day itself: "3" means
        // day 4 here but day 3 in the branch above.
        signinSuc(n + 1, false);
    }
}

void PanelSign::dispose() {
    mgrAdv::showPanelGameGridAd();
    PanelBase::dispose();
}

void PanelSign::registerOpener() {
    ProgressPanels::registerPanel(PANEL_CLASS, [](std::any c) { Director::openPanel<PanelSign>(std::move(c)); });
}
