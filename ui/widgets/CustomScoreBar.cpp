#include "ui/widgets/CustomScoreBar.h"

#include "framework/pool/Pool.h"
#include "framework/view/ExportViewTool.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Text.h"
#include "platform/wexa/Tween.h"

#include <sstream>

namespace {
constexpr float kPopTime = 0.2f;
constexpr float kRiseAt = 0.4f;
constexpr float kRiseTime = 0.3f;
} // namespace

void CustomScoreBar::getExportNodeNames() { ExportViewTool::bindNode(*this, getSourceName(), "score", score); }

void CustomScoreBar::onCreate() {
    // One sequence for every play. Its steps run from the place each play starts at
    // (the pop from nothing, the rise from startY), so a restart needs no new tweens.
    auto pop = wexa::Tween::to(0, 1, kPopTime, [this](float s) { setScale(s, s); }, this);
    pop->setEase(tween::Ease::OutBack);
    auto rise = wexa::Tween::to(0, 1, kRiseTime, [this](float k) { setXY(startX, startY * (1 - k)); }, this);
    tween = tween::sequence();
    tween->append(pop)->insert(kRiseAt, rise);
    tween->setTarget(kestle::Handle<kestle::Object>(self()))->setIgnoreTimeScale(true)->setAutoKill(false);
    tween->onComplete([this] { onTweenComplate(); });
    tween->pause();
}

std::string CustomScoreBar::scoreText(double value) {
    std::ostringstream s;
    s.precision(15);
    s << "+" << value;
    return s.str();
}

void CustomScoreBar::play(float x, float y, double value) {
    if (isPlaying) {
        kestle::Log::warning("number is playing");
        return;
    }
    startX = x;
    startY = y;
    if (tween) tween->pause();
    setXY(x, y);
    setScale(0, 0);
    setAlpha(1);
    isPlaying = true;
    if (tween) tween->restart(true);
    if (score) score->setText(scoreText(value));
    ++scoreCount;
}

void CustomScoreBar::onTweenComplate() {
    isPlaying = false;
    Pool::Inst().putByKey(POOL_KEY, std::static_pointer_cast<CustomScoreBar>(self()));
    --scoreCount;
}

void CustomScoreBar::dispose() {
    // A number taken off the screen mid-play no longer counts as shown.
    if (isPlaying) {
        isPlaying = false;
        --scoreCount;
    }
    if (tween) tween->kill();
    CustomComponent::dispose();
}
