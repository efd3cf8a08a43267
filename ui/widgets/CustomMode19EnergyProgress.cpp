/*
 * Shows the saucer's energy from mgrGame as a text and as a bar, on creation and after each energy
 * message. The message is just a signal, since fillData reads the value anew.
 */
#include "ui/widgets/CustomMode19EnergyProgress.h"

#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/view/ExportViewTool.h"
#include "platform/wexa/ProgressBar.h"
#include "platform/wexa/Text.h"
#include "progress/mgrGame.h"

#include <algorithm>

void CustomMode19EnergyProgress::getExportNodeNames() {
    const std::string s = getSourceName();
    ExportViewTool::bindNode(*this, s, "progressBarExp", progressBarExp);
    ExportViewTool::bindNode(*this, s, "labelLevel", labelLevel);
}

void CustomMode19EnergyProgress::onCreate() {
    fillData();
    QKEventDispatcher::RegisterEvent(BASE_MSG::MSG_UFO_ENERGY_CHANGE, this,
                                     [this](const std::any& d) { onMsgUFOEnergyChange(d); });
}

std::string CustomMode19EnergyProgress::energyText(int energy) { return "能量值：" + std::to_string(energy); }

void CustomMode19EnergyProgress::fillData() {
    const int energy = mgrGame::iEnergyUFO;
    if (labelLevel) labelLevel->setText(energyText(energy));
    // The label keeps the raw number while the bar is limited: an energy of 130 reads "能量值：130"
    // over a bar value of 100.
    if (progressBarExp) progressBarExp->setValue(std::clamp(energy, 0, 100));
}

void CustomMode19EnergyProgress::onMsgUFOEnergyChange(const std::any&) { fillData(); }
