/*
 * Decides whether an upgrade may be celebrated and, if so, fills the popup for the one attribute
 * that was raised. tryOpen asks canShow, which weighs the remote switch, the wall clock and the
 * time kept in mgrGame, and then hands a context to the Director. onLoaded checks that context,
 * marks the showing in mgrGame and sets up the nodes that getExportNodeNames has bound.
 * registerOpener adds a way in that does not consult canShow, so a caller by name has to ask
 * first.
 */
#include "ui/panels/PanelUpgradeSuccessDialog.h"

#include "progress/ProgressPanels.h"
#include "progress/mgrGame.h"

#include "framework/config/cop_db.h"
#include "framework/utils/Tools.h"
#include "framework/view/Director.h"
#include "framework/view/ExportViewTool.h"
#include "platform/kestle/Log.h"

void PanelUpgradeSuccessDialog::getExportNodeNames() {
    const std::string src = getSourceName();
    ExportViewTool::bindNode(*resNode, src, "groupSpeed", groupSpeed);
    ExportViewTool::bindNode(*resNode, src, "groupScale", groupScale);
    ExportViewTool::bindNode(*resNode, src, "groupCapacity", groupCapacity);
    ExportViewTool::bindNode(*resNode, src, "groupTime", groupTime);
    ExportViewTool::bindNode(*resNode, src, "groupPower", groupPower);
    ExportViewTool::bindNode(*resNode, src, "labelTitle", labelTitle);
    ExportViewTool::bindNode(*resNode, src, "labelLevel", labelLevel);
    ExportViewTool::bindButton(*resNode, src, "buttonClose", buttonClose, [this] { on_click_buttonClose(); });
    ExportViewTool::bindButton(*resNode, src, "buttonContinueClose", buttonContinueClose,
                               [this] { on_click_buttonContinueClose(); });
    ExportViewTool::bindButton(*resNode, src, "buttonNativeBannerGo", buttonNativeBannerGo,
                               [this] { on_click_buttonNativeBannerGo(); });
}

void PanelUpgradeSuccessDialog::onLoaded() {
    using C = PanelUpgradeSuccessDialogContext;
    // The pointer form of any_cast gives null for an empty context or one of another type instead
    // of throwing, so both end in the error branch.
    const auto* c = std::any_cast<C>(&context);
    if (!c) {
        kestle::Log::error("PanelUpgradeSuccessDialog: opened without a PanelUpgradeSuccessDialogContext; closed");
        close(true);
        return;
    }
    // Relies on the LV_TYPE constants running without a gap from 1 to 5. A context left at its
    // default lvType of 0 is refused here, and so is 6; a type added after LV_TYPE_POWER needs
    // this bound and the table below extended.
    if (c->lvType < C::LV_TYPE_SPEED || c->lvType > C::LV_TYPE_POWER) {
        kestle::Log::error("PanelUpgradeSuccessDialog: unknown lvType " + std::to_string(c->lvType) + "; closed");
        close(true);
        return;
    }
    // Stamped only after both checks, so a dialog that is refused does not start the cool-down.
    mgrGame::markShowUpgradeTime();

    const std::pair<wexa::Group*, int32_t> groups[] = {{groupSpeed, C::LV_TYPE_SPEED},
                                                       {groupScale, C::LV_TYPE_SCALE},
                                                       {groupCapacity, C::LV_TYPE_CAPACITY},
                                                       {groupTime, C::LV_TYPE_TIME},
                                                       {groupPower, C::LV_TYPE_POWER}};
    // Every bound group is set, not just the matching one: lvType 4 shows groupTime and hides the
    // other four. A group that is null is skipped.
    for (const auto& [group, type] : groups)
        if (group) group->setVisible(type == c->lvType);
    if (labelLevel) labelLevel->setText(std::to_string(c->level));

    // Only the value 1 picks the continue button; with any other value the plain close button
    // shows. The two conditions are opposites, so the buttons are never both set visible.
    const bool continueStyle = db::cop_db::b_word_continue_close_ui == 1;
    if (buttonClose) buttonClose->setVisible(!continueStyle);
    if (buttonContinueClose) buttonContinueClose->setVisible(continueStyle);
}

void PanelUpgradeSuccessDialog::on_click_buttonClose() {
    kestle::Log::info("---> on_click_buttonClose");
    close(false);
}

void PanelUpgradeSuccessDialog::on_click_buttonContinueClose() {
    kestle::Log::info("---> on_click_buttonContinueClose");
    close(false);
}

void PanelUpgradeSuccessDialog::on_click_buttonNativeBannerGo() { kestle::Log::info("---> on_click_buttonNativeBannerGo"); }

bool PanelUpgradeSuccessDialog::showSwitchOn() {
    const int32_t v = db::cop_db::b_show_upgrade_success_ui;
    if (v == 0 || v == 1) return v == 1;
    kestle::Log::warning("PanelUpgradeSuccessDialog: remote b_show_upgrade_success_ui is " + std::to_string(v) +
                         ", not 0 or 1; the dialog stays off");
    return false;
}

int64_t PanelUpgradeSuccessDialog::coolDownSeconds() {
    // Zero is accepted and means no waiting at all. The result is 64 bits wide to match the
    // difference of seconds it is compared with in canShow.
    const int32_t v = db::cop_db::cd_show_upgrade_success_ui;
    if (v >= 0) return v;
    kestle::Log::warning("PanelUpgradeSuccessDialog: remote cd_show_upgrade_success_ui is " + std::to_string(v) +
                         " s, below 0; using " + std::to_string(DEFAULT_COOL_DOWN_SECONDS) + " s");
    return DEFAULT_COOL_DOWN_SECONDS;
}

bool PanelUpgradeSuccessDialog::canShow() {
    if (!showSwitchOn()) return false;
    const int64_t now = Tools::nowSecond();
    const int64_t last = mgrGame::lastShowUpgradeUiTime;
    // Zero stands for no showing recorded yet, so the cool-down does not apply.
    if (last == 0) return true;
    if (now < last) {
        kestle::Log::info("PanelUpgradeSuccessDialog: the clock is before the last showing (set back); cool-down over");
        return true;
    }
    // The limit itself counts as over: with a last showing at 1000 and a cool-down of 10, second
    // 1009 is refused and 1010 is allowed.
    return now - last >= coolDownSeconds();
}

// True means the Director was asked to open the dialog. lvType is not checked here, so an unknown
// one still returns true and is turned away later in onLoaded.
bool PanelUpgradeSuccessDialog::tryOpen(int32_t lvType, int32_t level) {
    if (!canShow()) return false;
    PanelUpgradeSuccessDialogContext ctx;
    ctx.lvType = lvType;
    ctx.level = level;
    Director::openPanelByWait<PanelUpgradeSuccessDialog>(ctx);
    return true;
}

void PanelUpgradeSuccessDialog::registerOpener() {
    // The context is passed on as it came, still untyped; its type is first checked in onLoaded.
    ProgressPanels::registerPanel(PANEL_CLASS,
                                  [](std::any ctx) { Director::openPanelByWait<PanelUpgradeSuccessDialog>(std::move(ctx)); });
}
