/*
 * Binds the two buttons by field name in the member's own layout and hands each its handler.
 */
#include "ui/panels/offers/PanelTwoButtonOffer.h"

#include "framework/view/ExportViewTool.h"
#include "platform/wexa/Button.h"

void PanelTwoButtonOffer::bindTwoButtons(EmptyCallback onAd, EmptyCallback onOk) {
    const std::string src = getSourceName();
    ExportViewTool::bindButton(*resNode, src, "buttonAd", buttonAd, std::move(onAd));
    ExportViewTool::bindButton(*resNode, src, "buttonOk", buttonOk, std::move(onOk));
}
