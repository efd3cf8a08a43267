// mgrAdv's limits: the point table built from the remote configuration, the ratio,
// count and cooldown tests of checkActive, and the saved counts.
#include "services/adv/mgrAdv.h"

#include "framework/config/build_config.h"
#include "framework/config/cop_db.h"
#include "framework/record/FileRecord.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Random.h"
#include "platform/kestle/Time.h"

#include <algorithm>
#include <set>

// Decides whether an ad point may be used now, and builds the tables that decision reads.
// hotfixCop copies ratio lists from cop_db into COP_RATIOS and each point's cooldown and limit
// into advPointCnf, so it has to run again after a remote configuration has been applied.
// initState resets the per-type entries and loads the saved counts. decideActive tests one point
// against all of these and stops at the first refusal; checkActive runs it with a real random
// draw, activeInputs without one.
float mgrAdv::now() { return kestle::Time::time(); }

bool mgrAdv::hasAdv(const std::string& advName) { return static_cast<bool>(db::adv_db(advName)); }

db_d::RowRef<db_d::adv_db> mgrAdv::getAdvDb(const std::string& advName) { return db::adv_db(advName); }

void mgrAdv::initState() {
    // Clearing also discards the deltaTime values hotfixCop wrote, so they return only when
    // hotfixCop runs again. Each type needs an entry because decideActive refuses a type that is
    // not in the map.
    advCnf.clear();
    for (const char* t : {AdvType::video, AdvType::interstitial, AdvType::banner, AdvType::url, AdvType::embedded})
        advCnf[t] = ADV_INFO{};
    advData.clear();
    auto text = FileRecord::getData(KEY_ADV_DATA);
    if (!text || text->empty()) return;
    try {
        auto j = nlohmann::json::parse(*text);
        if (!j.is_object()) throw std::runtime_error("not a JSON object");
        // Counts are gathered aside and moved in only after the last entry passed, so one bad
        // entry rejects the whole record: {"a":2,"b":2.0} loads nothing, since 2.0 is not an
        // integer.
        std::map<std::string, int> counts;
        for (auto& [name, v] : j.items()) {
            if (!v.is_number_integer()) throw std::runtime_error("the count of " + name + " is not an integer");
            counts[name] = v.get<int>();
        }
        advData = std::move(counts);
    } catch (const std::exception& e) {
        // A damaged record starts the counts empty; the text stays until the next counted success.
        kestle::Log::warning(std::string("mgrAdv: ") + KEY_ADV_DATA + " unreadable, counts start empty: " + e.what());
        advData.clear();
    }
}

// Replaces the whole record with one JSON object of name to count, the shape initState reads back.
void mgrAdv::saveCounts() {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (auto& [name, n] : advData) j[name] = n;
    FileRecord::setData(KEY_ADV_DATA, j.dump());
}

void mgrAdv::hotfixCop() {
    kestle::Log::info("---> hotfixCop");
    std::set<std::string> ratioKeys, cdKeys, countKeys;
    for (const auto& [key, row] : db::adv_db_map()) {
        if (!row->copKey.empty()) ratioKeys.insert(row->copKey);
        if (!row->copCdKey.empty()) cdKeys.insert(row->copCdKey);
        if (!row->copCountKey.empty()) countKeys.insert(row->copCountKey);
    }
    // COP_RATIOS is added to, not rebuilt: a list stored by an earlier run stays when its name
    // yields nothing now.
    for (const auto& name : ratioKeys) {
        try {
            // A name that is no int-list field of cop_db counts as absent.
            if (const auto* list = db::cop_db::intList(name)) COP_RATIOS[name] = *list;
        } catch (const std::exception& e) {
            kestle::Log::error("error copKey:" + name + " " + e.what());
        }
    }
    std::map<std::string, std::vector<int32_t>> cdMap, countMap;
    for (const auto& name : cdKeys)
        if (const auto* list = db::cop_db::intList(name)) cdMap[name] = *list;
    for (const auto& name : countKeys)
        if (const auto* list = db::cop_db::intList(name)) countMap[name] = *list;

    // A missing list or an index outside it gives 0: from {30, 60}, index 1 gives 60 and index 2
    // gives 0.
    auto pick = [](const std::map<std::string, std::vector<int32_t>>& m, const std::string& key, int idx) -> int {
        auto it = m.find(key);
        if (it == m.end() || idx < 0 || idx >= static_cast<int>(it->second.size())) return 0;
        return it->second[static_cast<size_t>(idx)];
    };
    kestle::Log::info("---> hotfixAdvPointCnf");
    std::map<std::string, ADV_INFO> points;
    for (const auto& [key, row] : db::adv_db_map()) {
        // A fresh entry per row means that a nextTime set earlier is not carried into the new
        // table.
        ADV_INFO info;
        info.deltaTime = static_cast<float>(pick(cdMap, row->copCdKey, row->copCdIndex));
        info.maxCount = pick(countMap, row->copCountKey, row->copCountIndex);
        points[key] = info;
    }
    advPointCnf = std::move(points);

    // Only deltaTime is written, so enable and nextTime of a type survive a reconfiguration.
    advCnf[AdvType::video].deltaTime = 0;
    advCnf[AdvType::interstitial].deltaTime = db::cop_db::ad_inst_cd;
    advCnf[AdvType::banner].deltaTime = 0;
}

int mgrAdv::getCopRatByKey(const std::string& key, int idx, int defaultRate) {
    auto it = COP_RATIOS.find(key);
    // A ratio of 0 found in the list is returned as it is; the default only stands in for an
    // unknown key or an index out of range.
    if (it != COP_RATIOS.end() && idx >= 0 && idx < static_cast<int>(it->second.size()))
        return it->second[static_cast<size_t>(idx)];
    return defaultRate;
}

int mgrAdv::getMaxCount(const std::string& adName) {
    auto row = db::adv_db(adName);
    if (!row) return 0;
    if (row->copCountKey.empty()) return DEFAULT_MAX_COUNT;
    auto it = advPointCnf.find(adName);
    // A point with a count key gets 0 until hotfixCop has built the table, and decideActive then
    // refuses it.
    if (it == advPointCnf.end()) return 0;
    // A 0 here, configured or left by a failed lookup, means the default limit and not "no ads".
    return it->second.maxCount == 0 ? DEFAULT_MAX_COUNT : it->second.maxCount;
}

namespace {

// A draw from 1 to 100 inclusive, taken only for a ratio of at least 1.
bool ratioPasses(int ratio) { return ratio >= 1 && kestle::Random::range(1, 101) <= ratio; }

// The position of `value` in `list`, or -1.
int positionOf(const std::vector<int32_t>& list, int value) {
    auto it = std::find(list.begin(), list.end(), value);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

} // namespace

// One decision of checkActive. Without `draw` the random draw is not taken: the
// answer is then the one of a draw that passes, and `inputs` says what the draw would
// be made against. `log` writes the refusals of the fixed rules.
bool mgrAdv::decideActive(const std::string& advName, bool draw, bool log, ActiveInputs* inputs) {
    auto refuse = [log](const char* why) {
        if (log) kestle::Log::info(why);
        return false;
    };
    ActiveInputs in;
    // The returns all pass through here, so `inputs` is filled on an early refusal too, with drawn
    // and ratio left at their defaults.
    auto finish = [&](bool allowed) {
        in.allowed = allowed;
        if (inputs) *inputs = in;
        return allowed;
    };
    auto row = db::adv_db(advName);
    if (!row) return finish(refuse("广告db无效"));
    const bool debugVideo = build_config::DEBUG_MODE && row->advType == AdvType::video;
    if (debugVideo) return finish(true);

    auto type = advCnf.find(row->advType);
    if (type == advCnf.end() || !type->second.enable || type->second.nextTime > now())
        return finish(refuse("广告无次数或广告类型CD中"));

    const int maxCount = getMaxCount(advName);
    auto counted = advData.find(advName);
    // A point without a saved count is treated as 0 used. With a limit of 3, counts 0 to 2 pass
    // and 3 is refused.
    const bool hasCount = counted != advData.end() ? counted->second < maxCount : maxCount > 0;
    if (!hasCount) return finish(refuse("广告点无次数"));

    int index = row->copIndex;
    if (row->advType == AdvType::banner) {
        if (row->bGridAd) {
            in.drawn = true;
            in.ratio = getCopRatByKey(row->copKey, row->copIndex, row->defaultRate);
            return finish(draw ? ratioPasses(in.ratio) : in.ratio >= 1);
        }
        // The switch list holds one-based numbers, and the position found there becomes the ratio
        // index: copIndex 2 looks for 3, which in {1, 3} is at position 1. A number not listed
        // refuses the point without a log.
        index = positionOf(db::cop_db::ad_banner_switchs, row->copIndex + 1);
        if (index < 0) return finish(false);
    } else if (row->advType == AdvType::interstitial) {
        index = positionOf(db::cop_db::ad_interstitial_switchs, row->copIndex + 1);
        if (index < 0) return finish(false);
    }

    in.drawn = true;
    in.ratio = getCopRatByKey(row->copKey, index, row->defaultRate);
    // With a ratio of 40, draws 1 to 40 pass; 0 never passes and 100 always does.
    if (draw ? !ratioPasses(in.ratio) : in.ratio < 1) return finish(false);

    auto point = advPointCnf.find(advName);
    if (point != advPointCnf.end() && point->second.nextTime > now()) return finish(refuse("广告点CD中"));
    return finish(true);
}

bool mgrAdv::checkActive(const std::string& advName, bool /*checkGuide*/) {
    return decideActive(advName, true, true, nullptr);
}

// Uses up no random number and logs no refusal, so asking has no effect on later checkActive
// calls.
mgrAdv::ActiveInputs mgrAdv::activeInputs(const std::string& advName) {
    ActiveInputs in;
    decideActive(advName, false, false, &in);
    return in;
}
