/*
 * Checks remote settings each time they are read and swaps unusable ones for defaults. The stored
 * settings are not altered, so a corrected value works on the next call. The set of reported texts
 * is the only state kept between calls.
 */
#include "gameplay/adzones/AdZoneConfig.h"

#include "framework/config/cop_db.h"
#include "platform/kestle/Log.h"

#include <algorithm>
#include <set>
#include <vector>

namespace {

std::set<std::string>& reported() {
    static std::set<std::string> s;
    return s;
}

std::string listText(const std::vector<int32_t>& v) {
    std::string s = "[";
    for (size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + std::to_string(v[i]);
    return s + "]";
}

const std::vector<int32_t> kDefaultNoAdModes{14};

} // namespace

void AdZoneConfig::reportOnce(const std::string& what) {
    // The text contains the bad value, so -5 is logged once and a later -6 is logged again.
    if (reported().insert(what).second) kestle::Log::warning("AdZoneConfig: " + what);
}

void AdZoneConfig::reset() { reported().clear(); }

AdZoneConfig::PrizeTimes AdZoneConfig::prizeDialogTime() {
    const auto& v = db::cop_db::prize_dialog_time;
    PrizeTimes t;
    // The size test comes first so that a short list is not indexed. One bad entry drops both:
    // [60, -1] gives 30 and 20.
    if (v.size() < 2 || v[0] < 0 || v[1] < 0) {
        reportOnce("prize_dialog_time " + listText(v) + " needs two seconds of at least 0; using [30, 20]");
        return t;
    }
    t.cooldown = v[0];
    t.sinceStart = v[1];
    return t;
}

bool AdZoneConfig::isNoAdMode(int32_t mode) {
    const std::vector<int32_t>* modes = &db::cop_db::do_not_show_ad;
    // An empty list passes this test and stays in force, so no mode matches it.
    if (std::any_of(modes->begin(), modes->end(), [](int32_t m) { return m < 0; })) {
        reportOnce("do_not_show_ad " + listText(*modes) + " holds a negative mode; using [14]");
        modes = &kDefaultNoAdModes;
    }
    return std::find(modes->begin(), modes->end(), mode) != modes->end();
}

int32_t AdZoneConfig::cooldown(const char* field, int32_t value, int32_t fallback) {
    // Zero is accepted and means no wait between offers.
    if (value >= 0) return value;
    reportOnce(std::string(field) + " " + std::to_string(value) + " is negative; using " + std::to_string(fallback));
    return fallback;
}
