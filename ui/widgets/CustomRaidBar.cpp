/*
 * Swings a cursor with a looping tween and turns its x into a zone when stopped.
 */
#include "ui/widgets/CustomRaidBar.h"

#include "framework/view/ExportViewTool.h"
#include "platform/wexa/Image.h"
#include "platform/wexa/Tween.h"

#include <array>

namespace {
constexpr std::array<float, 5> kZoneBounds = {55, 125, 195, 265, 335};
constexpr float kSwingTime = 1.0f;
constexpr int kSwings = 1000;
} // namespace

void CustomRaidBar::getExportNodeNames() { ExportViewTool::bindNode(*this, getSourceName(), "spriteCuser", spriteCuser); }

void CustomRaidBar::onCreate() {
    if (!spriteCuser) return;
    // The yoyo runs from the cursor's layout x to 0 and back, one second each way.
    tween = wexa::Tween::moveX(*spriteCuser, 0, kSwingTime)
                ->setLoops(kSwings, tween::LoopType::Yoyo)
                ->setEase(tween::Ease::InOutSine);
}

int CustomRaidBar::zoneOf(float x) {
    // The comparison is strict: x 54 is zone 0, x 55 is zone 1, and 335 or more stays in zone 4.
    for (size_t i = 0; i < kZoneBounds.size(); ++i)
        if (x < kZoneBounds[i]) return static_cast<int>(i);
    return static_cast<int>(kZoneBounds.size()) - 1;
}

int CustomRaidBar::stop() {
    // The tween is killed before x is read, so the zone matches the place where the cursor rests.
    if (tween) tween->kill();
    return zoneOf(spriteCuser ? spriteCuser->x() : 0);
}

bool CustomRaidBar::isStoped() const { return !tween || tween->isKilled(); }
