// The wall clock, read by everything that needs the date (save time stamps, daily
// resets, regeneration). Tests fix it or move it; the app uses the system clock.
#pragma once
#include <chrono>
#include <cstdint>

namespace kestle {

class Clock {
public:
    using time_point = std::chrono::system_clock::time_point;

    // Current UTC time.
    static time_point nowUtc();
    // Current local time, expressed as a UTC-based time point shifted by the local
    // offset (so its calendar fields read as the local date and time).
    static time_point nowLocal();
    // Local offset from UTC in seconds (system zone unless fixed).
    static int64_t utcOffsetSeconds();

    // Fix the clock at a UTC instant; it stays there until moved.
    static void setFixed(time_point utc);
    static void setFixedUnixSeconds(int64_t unixSeconds) { setFixed(time_point(std::chrono::seconds(unixSeconds))); }
    static void advance(std::chrono::milliseconds d);
    static void advanceSeconds(double s) { advance(std::chrono::milliseconds(static_cast<int64_t>(s * 1000.0))); }
    static void setUtcOffset(int64_t seconds);
    // Back to the system clock and zone.
    static void useSystem();
    static bool isFixed();

    // Unix time helpers.
    static int64_t unixSeconds() { return std::chrono::duration_cast<std::chrono::seconds>(nowUtc().time_since_epoch()).count(); }
    static int64_t unixMillis() { return std::chrono::duration_cast<std::chrono::milliseconds>(nowUtc().time_since_epoch()).count(); }
};

} // namespace kestle
