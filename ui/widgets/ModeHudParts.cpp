/*
 * Turns a level and its experience into bar and label contents for the mode widgets. The free
 * functions do the arithmetic and the text, and the show methods write the results to whichever
 * nodes were bound.
 */
#include "ui/widgets/ModeHudParts.h"

#include "framework/config/db.h"
#include "framework/view/ExportViewTool.h"
#include "platform/wexa/ProgressBar.h"
#include "platform/wexa/Text.h"

#include <algorithm>

namespace widgets {

double expPercent(int level, int exp, bool ufo) {
    const int rows = static_cast<int>(db::hole_scale_db_map().size());
    // With ten rows keyed 0 to 9, level 9 looks up row 10, finds none and shows a full bar.
    const int next = std::min(rows, level + 1);
    auto need = [ufo](const auto& row) { return ufo ? row->mode19UpgradeNeedExp : row->upgradeNeedExp; };
    auto nextRow = db::hole_scale_db(std::to_string(next));
    if (!nextRow) return 100;
    // Tested after the missing next row, so the top level shows full even without experience.
    if (exp <= 0) return 0;
    auto row = db::hole_scale_db(std::to_string(level));
    const double from = row ? need(row) : 0;
    const double span = need(nextRow) - from;
    // A table whose next level needs no more than this one has nothing left to fill.
    if (span <= 0) return 100;
    // Experience is a running total, not counted from the level's start: thresholds of 100 and 300
    // with 150 experience give 50 / 200, or 25 percent. The clamp covers totals outside the
    // level's range.
    return std::clamp((exp - from) / span * 100.0, 0.0, 100.0);
}

std::string levelText(int level) { return "Lv" + std::to_string(level + 1); }

std::string scoreText(int score) { return "当前分数:" + std::to_string(score); }

} // namespace widgets

void ModeExpProgress::getExportNodeNames() {
    const std::string s = getSourceName();
    ExportViewTool::bindNode(*this, s, "progressBarExp", progressBarExp);
    ExportViewTool::bindNode(*this, s, "comMaxEnergy", comMaxEnergy);
    ExportViewTool::bindNode(*this, s, "labelMaxEnergy", labelMaxEnergy);
    ExportViewTool::bindNode(*this, s, "comCurEnergy", comCurEnergy);
    ExportViewTool::bindNode(*this, s, "labelCurEnergy", labelCurEnergy);
    ExportViewTool::bindNode(*this, s, "labelLevel", labelLevel);
}

void ModeExpProgress::show(int level, int exp, bool ufo) {
    if (labelLevel) labelLevel->setText(widgets::levelText(level));
    if (progressBarExp) progressBarExp->setValue(widgets::expPercent(level, exp, ufo));
}

void ModeScore::getExportNodeNames() { ExportViewTool::bindNode(*this, getSourceName(), "labelCurScore", labelCurScore); }

void ModeScore::show(int score) {
    if (labelCurScore) labelCurScore->setText(widgets::scoreText(score));
}
