// The remote values the in-world zones read, checked where they are used: a value of
// the wrong shape (a short list, a negative count or cooldown) is logged once per
// distinct value and replaced by the built-in default, so a bad remote document can
// neither block the zones for good nor open them without limit.
//
//   auto prize = AdZoneConfig::prizeDialogTime();   // {cooldown 30, sinceStart 20} by default
//   if (AdZoneConfig::isNoAdMode(mgrGame::usingModeId)) ...
#pragma once
#include <cstdint>
#include <string>

class AdZoneConfig {
public:
    struct PrizeTimes {
        int32_t cooldown = 30;   // seconds between two prize offers
        int32_t sinceStart = 20; // seconds after the app started before the first
    };

    // db::cop_db::prize_dialog_time: two non-negative seconds, else the defaults.
    static PrizeTimes prizeDialogTime();
    // The mode is listed in db::cop_db::do_not_show_ad (a list holding a negative mode
    // id is refused as a whole: the default [14] applies).
    static bool isNoAdMode(int32_t mode);
    // A cooldown in seconds from a remote field: negative values give `fallback`.
    static int32_t cooldown(const char* field, int32_t value, int32_t fallback);

    // Tests: forget which bad values were already reported.
    static void reset();

private:
    static void reportOnce(const std::string& what);
};
