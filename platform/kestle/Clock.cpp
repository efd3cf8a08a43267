/*
 * Supplies the current time and zone offset, either from the system or from overrides held in one
 * mutex-guarded state. The instant and the offset are overridden separately, so a fixed time can
 * still use the system zone until setUtcOffset is called; useSystem clears both.
 */
#include "platform/kestle/Clock.h"

#include <ctime>
#include <mutex>
#include <optional>

namespace kestle {
namespace {
struct ClockState {
    std::mutex mu;
    std::optional<Clock::time_point> fixed;
    std::optional<int64_t> offset;
};
ClockState& clockState() {
    static ClockState s;
    return s;
}
// The offset is looked up for the given instant, so daylight saving follows the fixed date, not
// today's.
int64_t systemOffset(Clock::time_point utc) {
    std::time_t t = std::chrono::system_clock::to_time_t(utc);
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_gmtoff;
}
} // namespace

Clock::time_point Clock::nowUtc() {
    std::lock_guard lk(clockState().mu);
    return clockState().fixed ? *clockState().fixed : std::chrono::system_clock::now();
}
int64_t Clock::utcOffsetSeconds() {
    // Must come before the lock: nowUtc takes the same non-recursive mutex.
    auto now = nowUtc();
    std::lock_guard lk(clockState().mu);
    return clockState().offset ? *clockState().offset : systemOffset(now);
}
Clock::time_point Clock::nowLocal() { return nowUtc() + std::chrono::seconds(utcOffsetSeconds()); }
void Clock::setFixed(time_point utc) {
    std::lock_guard lk(clockState().mu);
    clockState().fixed = utc;
}
void Clock::advance(std::chrono::milliseconds d) {
    std::lock_guard lk(clockState().mu);
    // Advancing a running clock first freezes it at the present moment, so it stops ticking
    // afterwards.
    if (!clockState().fixed) clockState().fixed = std::chrono::system_clock::now();
    *clockState().fixed += d;
}
void Clock::setUtcOffset(int64_t seconds) {
    std::lock_guard lk(clockState().mu);
    clockState().offset = seconds;
}
void Clock::useSystem() {
    std::lock_guard lk(clockState().mu);
    clockState().fixed.reset();
    clockState().offset.reset();
}
bool Clock::isFixed() {
    std::lock_guard lk(clockState().mu);
    return clockState().fixed.has_value();
}

} // namespace kestle
