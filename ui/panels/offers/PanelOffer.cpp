/*
 * Gives the offer popups their shared wiring: buttons, decline path, ad pulse and grid ad. The
 * four decline buttons lead through declineBy to one stored callback, while the ad button runs the
 * member's own handler. What requestGridAd and startAdPulse begin is ended by dispose.
 */
#include "ui/panels/offers/PanelOffer.h"

#include "services/adv/mgrAdv.h"

#include "framework/view/ExportViewTool.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Group.h"

void PanelOffer::bindStandardNodes(const StandardNodes& nodes, EmptyCallback onAd, EmptyCallback onDecline) {
    const std::string src = getSourceName();
    // Kept in a member because four button handlers share it; they look it up at click time.
    onDecline_ = std::move(onDecline);
    ExportViewTool::bindButton(*resNode, src, "button_ad", button_ad, std::move(onAd));
    ExportViewTool::bindButton(*resNode, src, nodes.closeField, buttonClose, [this] { on_click_buttonClose(); });
    ExportViewTool::bindButton(*resNode, src, "button_no", button_no, [this] { on_click_button_no(); });
    ExportViewTool::bindButton(*resNode, src, "buttonContinueClose", buttonContinueClose,
                               [this] { on_click_buttonContinueClose(); });
    // With giveup false this bind is skipped and buttonGiveup keeps its null default.
    if (nodes.giveup)
        ExportViewTool::bindButton(*resNode, src, "buttonGiveup", buttonGiveup, [this] { on_click_buttonGiveup(); });
    ExportViewTool::bindButton(*resNode, src, "buttonNativeBannerGo", buttonNativeBannerGo,
                               [this] { on_click_buttonNativeBannerGo(); });
    if (nodes.groupField) ExportViewTool::bindNode(*resNode, src, nodes.groupField, groupBtns);
}

void PanelOffer::declineBy(const char* button) {
    kestle::Log::info(std::string("---> on_click_") + button);
    // An empty callback makes the press a log line and nothing more.
    if (onDecline_) onDecline_();
}

void PanelOffer::on_click_buttonClose() { declineBy("buttonClose"); }
void PanelOffer::on_click_button_no() { declineBy("button_no"); }
void PanelOffer::on_click_buttonContinueClose() { declineBy("buttonContinueClose"); }
void PanelOffer::on_click_buttonGiveup() { declineBy("buttonGiveup"); }

void PanelOffer::on_click_buttonNativeBannerGo() { kestle::Log::info("---> on_click_buttonNativeBannerGo"); }

void PanelOffer::requestGridAd(const std::string& gridAdvName) {
    if (!mgrAdv::checkActive(gridAdvName)) return;
    // Asked once: the check above decided, a second random draw must not undo it.
    bGridAd = mgrAdv::dispatchAdv(gridAdvName, std::nullopt, true);
    // The name is stored only for a grid ad that was sent, and dispose reads it under the same
    // flag.
    if (bGridAd) gridAdvName_ = gridAdvName;
}

void PanelOffer::applyCloseLayout() { offer_frame::applyCloseLayout(buttonClose, button_no, buttonContinueClose); }

void PanelOffer::startAdPulse() {
    // Ending the earlier sequence first keeps a repeated call from leaving two pulses on the
    // button.
    offer_frame::killSequence(seqLoopBtnAd);
    seqLoopBtnAd = offer_frame::adButtonPulse(button_ad);
}

void PanelOffer::adaptGrayNativeBannerGo(std::optional<float> grayY, float verticalY) {
    // Nodes that a member did not bind go in as null, for example buttonGiveup when giveup is
    // false.
    offer_frame::adaptGrayNativeBannerGo(
        {buttonClose, button_no, buttonGiveup, buttonNativeBannerGo, button_ad, groupBtns}, grayY, verticalY);
}

void PanelOffer::dispose() {
    offer_frame::killSequence(seqLoopBtnAd);
    if (bGridAd) {
        // Clearing the flag before the call means a second disposal does not close the grid ad
        // again.
        bGridAd = false;
        mgrAdv::closeAdv(gridAdvName_);
    }
    PanelBase::dispose();
}
