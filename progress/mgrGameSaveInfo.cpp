// JSON form of the progress record.
#include "progress/mgrGameSaveInfo.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

using ojson = nlohmann::ordered_json;

namespace progress::json {
// NaN and the infinities have no JSON number, so they are saved as 0.0. For a finite value,
// to_chars yields the shortest digits that identify the float, and parsing them as a double gives
// a value the JSON writer prints with those same digits. Storing 0.1f directly would widen it to
// 0.10000000149011612.
ojson floatValue(float v) {
    if (!std::isfinite(v)) return 0.0;
    char buf[32];
    // to_chars writes no terminating zero, so the text is cut out by res.ptr before strtod sees
    // it. The shortest form of a float is about 15 characters at most, such as -1.1754944e-38, so
    // it fits the buffer.
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::strtod(std::string(buf, res.ptr).c_str(), nullptr);
}

// Scans the whole key before appending anything, so the fallback can return at once without
// leaving half a name in `out`. The writer's dump brings its own quotes, and it throws on bytes
// that are not valid UTF-8, again before `out` is touched.
void appendKey(std::string& out, const std::string& key) {
    for (unsigned char c : key) {
        if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) { // let the JSON writer escape it
            out += ojson(key).dump();
            return;
        }
    }
    out += '"';
    out += key;
    out += '"';
}
} // namespace progress::json

namespace {

using progress::json::floatValue;
template <class V>
using Dict = mgrGameSaveInfo::Dict<V>;

// --- writing --------------------------------------------------------------------

ojson moneyJson(const ItemMoney& m) {
    ojson o = ojson::object();
    o["pirce"] = floatValue(m.pirce);
    // No unit is written as null, like an unset text; readers take null and "" alike.
    o["unit"] = m.unit.empty() ? ojson(nullptr) : ojson(m.unit);
    return o;
}

ojson skinJson(const SkinInfo& s) {
    ojson o = ojson::object();
    o["skinId"] = s.skinId;
    o["bUnlocked"] = s.bUnlocked;
    o["adedCount"] = s.adedCount;
    o["playedCount"] = s.playedCount;
    return o;
}

ojson energyJson(const EnergyInfo& e) {
    ojson o = ojson::object();
    o["maxEnergy"] = e.maxEnergy;
    o["maxEnergyRatio"] = floatValue(e.maxEnergyRatio);
    return o;
}

// An absent map becomes null and a present but empty one becomes {}. Reader::field leaves the
// optional unset on null, while readDict builds an empty map from {}, so the difference survives a
// save and a load.
template <class V, class F>
ojson dictJson(const std::optional<Dict<V>>& d, F valueJson) {
    if (!d) return nullptr;
    ojson o = ojson::object();
    // ordered_json keeps members in the order they are added, so entries are saved in the
    // iteration order of the map.
    for (const auto& [k, v] : *d) o[k] = valueJson(v);
    return o;
}

// For values that JSON holds unchanged: integers, booleans and texts. Floats must go through
// floatValue instead, or they are written with the extra digits of their double form.
auto same = [](const auto& v) { return ojson(v); };

// --- reading --------------------------------------------------------------------

struct BadValue : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Accepts a JSON integer or a float with no fraction, so 3 and 3.0 both give 3 while 3.5 throws.
// The bounds lo and hi are inclusive.
int64_t readInteger(const ojson& v, int64_t lo, int64_t hi) {
    int64_t out;
    if (v.is_number_integer()) {
        // is_number_integer is also true for unsigned values, which is how the parser stores
        // non-negative numbers. One above the int64 maximum would turn negative if read as
        // int64_t, so it is refused first.
        if (v.is_number_unsigned()) {
            auto u = v.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) throw BadValue("out of range");
            out = static_cast<int64_t>(u);
        } else {
            out = v.get<int64_t>();
        }
    } else if (v.is_number_float()) {
        double d = v.get<double>();
        // Converting a double outside the int64 range is undefined. The limit sits a little below
        // 2^63 (about 9.223e18), so whatever passes can be cast; whole floats between the two are
        // refused as well.
        if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9.2e18) throw BadValue("not a whole number");
        out = static_cast<int64_t>(d);
    } else {
        throw BadValue("not a number");
    }
    // Through readInt32, 3000000000 is refused here instead of wrapping to -1294967296 in the
    // caller's cast; readInt64 lets it pass.
    if (out < lo || out > hi) throw BadValue("out of range");
    return out;
}

int32_t readInt32(const ojson& v) {
    return static_cast<int32_t>(readInteger(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
int64_t readInt64(const ojson& v) {
    return readInteger(v, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
}
// Whole numbers count too, so 2 reads as 2.0f. The range is checked while the value is still a
// double, because casting something like 1e300 to float is undefined.
float readFloat(const ojson& v) {
    if (!v.is_number()) throw BadValue("not a number");
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) throw BadValue("out of range");
    return static_cast<float>(d);
}
// Strict: 0, 1 and "true" are refused, not converted.
bool readBool(const ojson& v) {
    if (!v.is_boolean()) throw BadValue("not a boolean");
    return v.get<bool>();
}
// A null entry of modeToStageIdDict therefore stays in the map as an empty text, where a null
// count in a level map makes the whole map unreadable.
std::string readText(const ojson& v) {
    if (v.is_null()) return {};
    if (!v.is_string()) throw BadValue("not a text");
    return v.get<std::string>();
}

// Gives a missing member and an explicit null the same answer, a shared static null, so callers
// test only is_null. The reference otherwise points into `o`, which must outlive it.
const ojson& member(const ojson& o, const char* name) {
    static const ojson null;
    auto it = o.find(name);
    return it == o.end() ? null : *it;
}

// A missing part keeps the default of ItemMoney, but a part of the wrong type throws. Inside a map
// that exception also ends readDict, so one bad price costs the whole map.
ItemMoney readMoney(const ojson& v) {
    if (!v.is_object()) throw BadValue("not an object");
    ItemMoney m;
    const ojson& p = member(v, "pirce");
    if (!p.is_null()) m.pirce = readFloat(p);
    m.unit = readText(member(v, "unit"));
    return m;
}

// The id comes from the value's own skinId member; the map key is not passed in. Each missing or
// null member keeps the default of SkinInfo, and one of the wrong type throws.
SkinInfo readSkin(const ojson& v) {
    if (!v.is_object()) throw BadValue("not an object");
    SkinInfo s;
    if (const ojson& x = member(v, "skinId"); !x.is_null()) s.skinId = readInt32(x);
    if (const ojson& x = member(v, "bUnlocked"); !x.is_null()) s.bUnlocked = readBool(x);
    if (const ojson& x = member(v, "adedCount"); !x.is_null()) s.adedCount = readInt32(x);
    if (const ojson& x = member(v, "playedCount"); !x.is_null()) s.playedCount = readInt32(x);
    return s;
}

// Follows the pattern of readSkin: absent parts keep their defaults, wrong types throw.
EnergyInfo readEnergy(const ojson& v) {
    if (!v.is_object()) throw BadValue("not an object");
    EnergyInfo e;
    if (const ojson& x = member(v, "maxEnergy"); !x.is_null()) e.maxEnergy = readInt32(x);
    if (const ojson& x = member(v, "maxEnergyRatio"); !x.is_null()) e.maxEnergyRatio = readFloat(x);
    return e;
}

// An empty list is valid. A null or text among the numbers throws from readFloat, so a list is
// read in full or not at all.
std::vector<float> readFloatList(const ojson& v) {
    if (!v.is_array()) throw BadValue("not a list");
    std::vector<float> out;
    for (const auto& x : v) out.push_back(readFloat(x));
    return out;
}

// A whole map is dropped when one entry is unreadable, except that null entries of
// record maps (an absent record) are skipped.
template <class V, class F>
std::optional<Dict<V>> readDict(const ojson& v, F readValue, bool skipNull = false) {
    if (v.is_null()) return std::nullopt;
    if (!v.is_object()) throw BadValue("not an object");
    Dict<V> d;
    for (auto it = v.begin(); it != v.end(); ++it) {
        // With skipNull, {"1": null, "2": {}} yields one entry, "2". Without it the null goes to
        // readValue, and readInt32 or readBool throws on it.
        if (skipNull && it.value().is_null()) continue;
        d.set(it.key(), readValue(it.value()));
    }
    return d;
}

// Turns the exceptions of the read functions into notes, so one bad member cannot stop the rest of
// the record. It keeps only a reference and a pointer, so the parsed object and the list must
// outlive it; a null list means failures are not reported.
class Reader {
public:
    Reader(const ojson& o, std::vector<std::string>* bad) : o_(o), bad_(bad) {}

    template <class T, class F>
    void field(const char* name, T& out, F read) {
        const ojson& v = member(o_, name);
        // Missing and null members keep the default silently and are not reported as bad.
        if (v.is_null()) return;
        try {
            // The assignment happens only after `read` has returned, so a throw halfway through a
            // map leaves `out` as it was, not partly filled.
            out = read(v);
        } catch (const std::exception& e) {
            // A stageId of 3000000000 is noted as "stageId (out of range)".
            if (bad_) bad_->push_back(std::string(name) + " (" + e.what() + ")");
        }
    }

private:
    const ojson& o_;
    std::vector<std::string>* bad_;
};

} // namespace

// The order of these assignments is the member order of the saved object. A member added here also
// needs a matching r.field line in fromJson with the same spelling, or its value is lost on the
// next load.
ojson mgrGameSaveInfo::toJson() const {
    ojson o = ojson::object();
    o["stageId"] = stageId;
    o["modeToStageIdDict"] = dictJson(modeToStageIdDict, same);
    // Scores are converted one by one because `same` would store the floats in their widened
    // double form.
    o["modeToScoreDict"] = dictJson(modeToScoreDict, [](const std::vector<float>& list) {
        ojson a = ojson::array();
        for (float f : list) a.push_back(floatValue(f));
        return a;
    });
    o["modeToPlayerItemMoneyDict"] = dictJson(modeToPlayerItemMoneyDict, moneyJson);
    o["energyInfiniteAdLookedCount"] = energyInfiniteAdLookedCount;
    o["lastEnergyInfiniteTime"] = lastEnergyInfiniteTime;
    o["lastAutoAlertLimitLessStackTime"] = lastAutoAlertLimitLessStackTime;
    o["usingSkinId"] = usingSkinId;
    o["unlockedSkinIdDict"] = dictJson(unlockedSkinIdDict, same);
    o["sumScore"] = sumScore;
    o["currScore"] = floatValue(currScore);
    o["holeSpeedLevel"] = holeSpeedLevel;
    o["holeCapatictyLevel"] = holeCapatictyLevel;
    o["holeScaleLevel"] = holeScaleLevel;
    o["holeTimeLevel"] = holeTimeLevel;
    o["holePowerLevel"] = holePowerLevel;
    o["holeRealSpeedLevel"] = holeRealSpeedLevel;
    o["holeRealCapatictyLevel"] = holeRealCapatictyLevel;
    o["holeRealScaleLevel"] = holeRealScaleLevel;
    o["holeRealTimeLevel"] = holeRealTimeLevel;
    o["holeRealPowerLevel"] = holeRealPowerLevel;
    o["holeSpeedLevelModeDict"] = dictJson(holeSpeedLevelModeDict, same);
    o["holeCapatictyLevelModeDict"] = dictJson(holeCapatictyLevelModeDict, same);
    o["holeScaleLevelModeDict"] = dictJson(holeScaleLevelModeDict, same);
    o["holeTimeLevelModeDict"] = dictJson(holeTimeLevelModeDict, same);
    o["holePowerLevelModeDict"] = dictJson(holePowerLevelModeDict, same);
    o["holeRealSpeedLevelModeDict"] = dictJson(holeRealSpeedLevelModeDict, same);
    o["holeRealCapatictyLevelModeDict"] = dictJson(holeRealCapatictyLevelModeDict, same);
    o["holeRealScaleLevelModeDict"] = dictJson(holeRealScaleLevelModeDict, same);
    o["holeRealTimeLevelModeDict"] = dictJson(holeRealTimeLevelModeDict, same);
    o["holeRealPowerLevelModeDict"] = dictJson(holeRealPowerLevelModeDict, same);
    o["bVibrate"] = bVibrate;
    // Both branches must have one type, hence ojson(nullptr) and not a bare nullptr.
    o["playerItemMoney"] = playerItemMoney ? moneyJson(*playerItemMoney) : ojson(nullptr);
    o["chest1OpenTime"] = chest1OpenTime;
    o["chest2OpenTime"] = chest2OpenTime;
    o["chest3OpenTime"] = chest3OpenTime;
    o["chestIdToAlertCountsDict"] = dictJson(chestIdToAlertCountsDict, same);
    o["playedMainGameCount"] = playedMainGameCount;
    o["skinInfoDict"] = dictJson(skinInfoDict, skinJson);
    o["stageAttemptDict"] = dictJson(stageAttemptDict, same);
    o["stageMaxEnergyDict"] = dictJson(stageMaxEnergyDict, energyJson);
    o["bBigScaleView"] = bBigScaleView;
    o["curHoleAdIndex"] = curHoleAdIndex;
    o["mainGameGotKeyCount"] = mainGameGotKeyCount;
    o["bReceivedLaunchReward"] = bReceivedLaunchReward;
    return o;
}

mgrGameSaveInfo mgrGameSaveInfo::fromJson(const std::string& text, std::vector<std::string>* bad) {
    // Bad syntax throws here, before any member is read. Members are then looked up by name, so
    // their order in the text does not matter and unknown ones are ignored.
    ojson o = ojson::parse(text);
    // Uses the library's own exception type, so a caller catching nlohmann::json::exception
    // handles bad syntax and a wrong top-level shape in one place.
    if (!o.is_object()) throw nlohmann::json::type_error::create(302, "the record is not a JSON object", &o);

    mgrGameSaveInfo s;
    Reader r(o, bad);
    // Shared by the maps with int32 values, the alert counts and stage attempts included. Nulls
    // are not skipped, so a null value makes the whole map unreadable.
    auto levelDict = [](const ojson& v) { return readDict<int32_t>(v, readInt32); };
    r.field("stageId", s.stageId, readInt32);
    // Stage ids are saved as decimal text; a number is accepted as its text.
    r.field("modeToStageIdDict", s.modeToStageIdDict, [](const ojson& v) {
        // 12 becomes "12", but 12.0 is a JSON float, fails in readText and drops the map.
        return readDict<std::string>(v, [](const ojson& x) {
            return x.is_number_integer() ? std::to_string(readInt64(x)) : readText(x);
        });
    });
    r.field("modeToScoreDict", s.modeToScoreDict,
            [](const ojson& v) { return readDict<std::vector<float>>(v, readFloatList); });
    r.field("modeToPlayerItemMoneyDict", s.modeToPlayerItemMoneyDict,
            [](const ojson& v) { return readDict<ItemMoney>(v, readMoney, true); });
    r.field("energyInfiniteAdLookedCount", s.energyInfiniteAdLookedCount, readInt32);
    r.field("lastEnergyInfiniteTime", s.lastEnergyInfiniteTime, readInt64);
    r.field("lastAutoAlertLimitLessStackTime", s.lastAutoAlertLimitLessStackTime, readInt64);
    r.field("usingSkinId", s.usingSkinId, readInt32);
    r.field("unlockedSkinIdDict", s.unlockedSkinIdDict, [](const ojson& v) { return readDict<bool>(v, readBool); });
    r.field("sumScore", s.sumScore, readInt32);
    r.field("currScore", s.currScore, readFloat);
    r.field("holeSpeedLevel", s.holeSpeedLevel, readInt32);
    r.field("holeCapatictyLevel", s.holeCapatictyLevel, readInt32);
    r.field("holeScaleLevel", s.holeScaleLevel, readInt32);
    r.field("holeTimeLevel", s.holeTimeLevel, readInt32);
    r.field("holePowerLevel", s.holePowerLevel, readInt32);
    r.field("holeRealSpeedLevel", s.holeRealSpeedLevel, readInt32);
    r.field("holeRealCapatictyLevel", s.holeRealCapatictyLevel, readInt32);
    r.field("holeRealScaleLevel", s.holeRealScaleLevel, readInt32);
    r.field("holeRealTimeLevel", s.holeRealTimeLevel, readInt32);
    r.field("holeRealPowerLevel", s.holeRealPowerLevel, readInt32);
    r.field("holeSpeedLevelModeDict", s.holeSpeedLevelModeDict, levelDict);
    r.field("holeCapatictyLevelModeDict", s.holeCapatictyLevelModeDict, levelDict);
    r.field("holeScaleLevelModeDict", s.holeScaleLevelModeDict, levelDict);
    r.field("holeTimeLevelModeDict", s.holeTimeLevelModeDict, levelDict);
    r.field("holePowerLevelModeDict", s.holePowerLevelModeDict, levelDict);
    r.field("holeRealSpeedLevelModeDict", s.holeRealSpeedLevelModeDict, levelDict);
    r.field("holeRealCapatictyLevelModeDict", s.holeRealCapatictyLevelModeDict, levelDict);
    r.field("holeRealScaleLevelModeDict", s.holeRealScaleLevelModeDict, levelDict);
    r.field("holeRealTimeLevelModeDict", s.holeRealTimeLevelModeDict, levelDict);
    r.field("holeRealPowerLevelModeDict", s.holeRealPowerLevelModeDict, levelDict);
    r.field("bVibrate", s.bVibrate, readBool);
    // An empty object {} gives a present ItemMoney with default values, while null or a missing
    // member leaves the optional unset.
    r.field("playerItemMoney", s.playerItemMoney, [](const ojson& v) { return std::optional<ItemMoney>(readMoney(v)); });
    r.field("chest1OpenTime", s.chest1OpenTime, readInt64);
    r.field("chest2OpenTime", s.chest2OpenTime, readInt64);
    r.field("chest3OpenTime", s.chest3OpenTime, readInt64);
    r.field("chestIdToAlertCountsDict", s.chestIdToAlertCountsDict, levelDict);
    r.field("playedMainGameCount", s.playedMainGameCount, readInt32);
    r.field("skinInfoDict", s.skinInfoDict, [](const ojson& v) { return readDict<SkinInfo>(v, readSkin, true); });
    r.field("stageAttemptDict", s.stageAttemptDict, levelDict);
    r.field("stageMaxEnergyDict", s.stageMaxEnergyDict,
            [](const ojson& v) { return readDict<EnergyInfo>(v, readEnergy, true); });
    r.field("bBigScaleView", s.bBigScaleView, readBool);
    r.field("curHoleAdIndex", s.curHoleAdIndex, readInt32);
    r.field("mainGameGotKeyCount", s.mainGameGotKeyCount, readInt32);
    r.field("bReceivedLaunchReward", s.bReceivedLaunchReward, readBool);
    return s;
}
