/*
 * Turns two text messages into a count-down display: whole seconds drive the digits and the ring's
 * colour, and a fraction drives the ring's fill. The two inputs are handled apart, so the colour
 * follows the seconds and not the fill. A falling fraction is spread over a loop timer kept in
 * mainGameLeftTimeProTimer, and removing the widget stops that timer.
 */
#include "gameplay/hole/MakeTimer.h"

#include "gameplay/hole/ProgressUnlockScriptToTime.h"
#include "gameplay/numbers/CustomNumberScript.h"

#include "framework/event/QKEventDispatcher.h"
#include "framework/utils/Tools.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

KESTLE_COMPONENT(MakeTimer) {
    c.field("TimerNumber", &MakeTimer::TimerNumber);
    c.field("scriptProgressLeftTime", &MakeTimer::scriptProgressLeftTime);
}

namespace {

// Takes a std::string or a const char* payload. A null pointer or a payload of another type
// becomes empty text, which parseNumber then turns down.
std::string payloadText(const std::any& e) {
    if (auto* s = std::any_cast<std::string>(&e)) return *s;
    if (auto* c = std::any_cast<const char*>(&e)) return *c ? *c : "";
    return {};
}

// The whole text as a finite number; none for anything else ("", "abc", "1x", "nan").
std::optional<double> parseNumber(const std::string& text) {
    double v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || p != end || !std::isfinite(v)) return std::nullopt;
    return v;
}

} // namespace

void MakeTimer::onBegin() {
    if (auto* ring = scriptProgressLeftTime.get()) ring->setProgress(1);
    QKEventDispatcher::RegisterEvent(MSG_LEFT_TIME, this, [this](const std::any& e) { refreshTime(e); });
    QKEventDispatcher::RegisterEvent(MSG_LEFT_TIME_RATIO, this,
                                     [this](const std::any& e) { onMsgRefreshFishBossLeftTimeRatio(e); });
}

void MakeTimer::onRemoved() { mainGameLeftTimeProTimer.stop(); }

kestle::Color MakeTimer::ringColour(int seconds) {
    if (seconds < 10) return {1.0f, 0.003921569f, 0.003921569f, 1.0f};
    if (seconds < 20) return {1.0f, 0.92156863f, 0.019607844f, 1.0f};
    return {0.3372549f, 0.99607843f, 0.4117647f, 1.0f};
}

std::string MakeTimer::ratioText(float left, float total) {
    // Written as a negation so that a NaN total is caught too. 30 of 120 gives "0.25", and 150 of
    // 120 is held at "1".
    if (!(total > 0) || !std::isfinite(left)) return "0";
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::clamp(left / total, 0.0f, 1.0f));
    return ec == std::errc() ? std::string(buf, end) : "0";
}

void MakeTimer::refreshTime(const std::any& e) {
    const std::string text = payloadText(e);
    const auto seconds = parseNumber(text);
    // The 1e9 bound keeps the cast to int below in range; a fractional value such as 12.5 is
    // turned down, while negative whole numbers pass.
    if (!seconds || *seconds != std::floor(*seconds) || std::fabs(*seconds) > 1e9) {
        kestle::Log::warning("MakeTimer: left time \"" + text + "\" is not whole seconds; ignored");
        return;
    }
    const int s = static_cast<int>(*seconds);
    if (auto* number = TimerNumber.get()) {
        std::string shown = Tools::formatTime(s);
        std::replace(shown.begin(), shown.end(), ':', 'h'); // the digit set's separator glyph
        number->numberValue = shown;
    }
    if (auto* ring = scriptProgressLeftTime.get()) {
        const kestle::Color c = ringColour(s);
        ring->setProgressColor(c.r, c.g, c.b, c.a);
    }
}

void MakeTimer::onMsgRefreshFishBossLeftTimeRatio(const std::any& e) {
    const std::string text = payloadText(e);
    const auto ratio = parseNumber(text);
    if (!ratio) {
        kestle::Log::warning("MakeTimer: left time ratio \"" + text + "\" is not a number; ignored");
        return;
    }
    auto* ring = scriptProgressLeftTime.get();
    if (!ring) return;
    const float target = static_cast<float>(*ratio);
    const float current = ring->getProgress();
    // Stopped before the new value is looked at, or an older run-down would go on lowering a ring
    // that has just been set higher.
    mainGameLeftTimeProTimer.stop();
    // The same fraction is shown already: a run-down of no step would never end.
    if (target >= current) {
        ring->setProgress(target);
        return;
    }
    // Going from 1 to 0.5 gives a step of 0.025, so the fall takes about a second; a smaller drop
    // takes as long with finer steps.
    const float step = (current - target) / kRunDownSteps;
    kestle::Handle<MakeTimer> self(this);
    mainGameLeftTimeProTimer = Timer::callLoop(
        kRunDownInterval,
        [self, step, target](Timer& t) {
            // The handle is resolved on each tick, so once the widget or its ring is gone the
            // timer stops itself.
            auto* me = self.get();
            auto* r = me ? me->scriptProgressLeftTime.get() : nullptr;
            if (!r) {
                t.stop();
                return;
            }
            r->setProgress(r->getProgress() - step);
            if (r->getProgress() < target) t.stop();
        },
        Timer::Owner(&gameObject()));
}
