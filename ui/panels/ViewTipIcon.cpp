/*
 * Shows one item icon with a signed amount for the length of its entry transition. The caller
 * creates the view, adds it to a layer and then calls fillData; the end of "in" disposes it.
 */
#include "ui/panels/ViewTipIcon.h"

#include "framework/config/db.h"
#include "framework/view/ExportViewTool.h"
#include "platform/wexa/Transition.h"

#include <cstdlib>
#include <memory>

void ViewTipIcon::getExportNodeNames() {
    ExportViewTool::bindNode(*resNode, getSourceName(), "comNode", comNode);
    ExportViewTool::bindNode(*resNode, getSourceName(), "loaderIcon", loaderIcon);
    ExportViewTool::bindNode(*resNode, getSourceName(), "labelAmount", labelAmount);
}

void ViewTipIcon::onCreate() {
    // The transition callback holds a weak pointer, so it does not keep the view alive and does
    // nothing once the view is gone.
    std::weak_ptr<ViewBase> weak = viewSelf();
    auto done = [weak] {
        if (auto s = weak.lock()) s->dispose();
    };
    if (auto* in = resNode ? resNode->getTransition("in") : nullptr) in->play(done);
    else done();
}

std::string ViewTipIcon::amountText(int amount) {
    // Widening before abs matters for the lowest int, whose magnitude does not fit an int. Zero
    // takes the plus sign.
    return std::string(amount < 0 ? "-" : "+") + std::to_string(std::abs(static_cast<long long>(amount)));
}

void ViewTipIcon::fillData(const std::string& itemId, int amount) {
    if (labelAmount) labelAmount->setText(amountText(amount));
    auto row = db::item_db(itemId);
    if (row && loaderIcon) loaderIcon->setUrl(row->icon);
}
