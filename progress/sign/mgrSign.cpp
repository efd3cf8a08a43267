// mgrSign: record, loading with the move from the older store, and the day rules.
#include "progress/sign/mgrSign.h"

#include "progress/ProgressSupport.h"
#include "progress/sign/SignJson.h"

#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/Log.h"

#include <algorithm>

namespace sup = progress::support;
using progress::signjson::ojson;

mgrSign::SaveInfo mgrSign::currSaveInfo;

KESTLE_COMPONENT(mgrSign) {}

namespace {

// The record's keys are plain decimal text, so day 3 is stored under "3"; reading and writing both
// go through here.
std::string dayKey(int iDay) { return std::to_string(iDay); }

// A signing stamped later than now (the clock was moved back) counts as today's, so
// turning the clock back does not make another day due.
bool signedToday(int64_t lastSignTime) {
    // Read once, so both tests below compare against the same moment.
    const int64_t now = sup::nowSecond();
    return lastSignTime > now || sup::isOneDay(lastSignTime, now);
}

} // namespace

// --- JSON -------------------------------------------------------------------------------

std::string mgrSign::toJsonText(const SaveInfo& info) {
    ojson o = ojson::object();
    if (info.sign_data) {
        ojson data = ojson::object();
        // A braced list of name and value pairs becomes a JSON object, here
        // {"count":3,"lastTime":...} for a count of 3.
        for (const auto& [key, e] : *info.sign_data) data[key] = ojson{{"count", e.count}, {"lastTime", e.lastTime}};
        o["sign_data"] = std::move(data);
    } else {
        o["sign_data"] = nullptr;
    }
    o["signRecord"] = info.signRecord ? progress::signjson::boolMap(*info.signRecord) : ojson(nullptr);
    o["curDay"] = info.curDay;
    o["lastSignTime"] = info.lastSignTime;
    return o.dump();
}

mgrSign::SaveInfo mgrSign::fromJsonText(const std::string& text) {
    namespace sj = progress::signjson;
    ojson o = ojson::parse(text);
    sj::requireObject(o, "the record");
    SaveInfo info;
    if (const ojson* data = sj::member(o, "sign_data")) {
        sj::requireObject(*data, "sign_data");
        // Created before the loop, so an empty object reads as a present, empty map, while null or
        // a missing member stays absent. loadRecord treats the two differently.
        info.sign_data.emplace();
        for (auto it = data->begin(); it != data->end(); ++it) {
            sj::requireObject(it.value(), "sign_data." + it.key());
            RecoreSignInfo e;
            e.count = sj::intMember<int32_t>(it.value(), "count");
            e.lastTime = sj::intMember<int64_t>(it.value(), "lastTime");
            info.sign_data->set(it.key(), e);
        }
    }
    // Left absent when the save has none; loadRecord takes that as the sign of a new player or an
    // older save.
    if (const ojson* rec = sj::member(o, "signRecord")) info.signRecord = sj::readBoolMap(*rec, "signRecord");
    info.curDay = sj::intMember<int32_t>(o, "curDay");
    info.lastSignTime = sj::intMember<int64_t>(o, "lastSignTime");
    return info;
}

// --- record -----------------------------------------------------------------------------

void mgrSign::loadRecord() {
    currSaveInfo = SaveInfo{};
    if (!sup::loadSave(SAVE_KEY, "mgrSign.loadRecord error",
                       [](const std::string& text) { currSaveInfo = fromJsonText(text); }))
        currSaveInfo = SaveInfo{};
    SaveInfo& s = currSaveInfo;

    if (s.signRecord) {
        // The due day is the first day not done; a signing today holds the day just
        // signed, so nothing more is due until a later calendar day.
        bool today = signedToday(s.lastSignTime);
        // With days 1 and 2 signed and the last signing on an earlier day, curDay becomes 3. If
        // the last signing was today, or all five days are signed, no day is picked and curDay
        // keeps its saved value.
        for (int d = 1; d <= DAY_COUNT; ++d) {
            const bool* v = s.signRecord->find(dayKey(d));
            bool done = today || (v && *v);
            if (!done) {
                s.curDay = d;
                break;
            }
        }
        saveRecord();
    } else {
        // A new player, or a save of the older store: its count of days becomes the
        // first days signed.
        s.signRecord.emplace();
        s.curDay = 1;
        // A new player has no older store, so nothing is saved here and curDay stays 1.
        if (s.sign_data) {
            RecoreSignInfo old = get5Signin();
            s.lastSignTime = old.lastTime;
            // The count is limited to the five days of the series: a count of 3 marks days 1 to 3
            // and makes day 4 due, while a count of 5 marks all five and curDay stays at 5.
            int days = std::clamp(old.count, 0, DAY_COUNT);
            for (int d = 1; d <= days; ++d) s.signRecord->set(dayKey(d), true);
            s.curDay = std::clamp(old.count + 1, 1, DAY_COUNT);
            saveRecord();
        }
    }
    if (!s.sign_data) {
        // Kept in memory only: the next signing saves it.
        s.sign_data.emplace();
        s.sign_data->set(OLD_STORE_KEY, RecoreSignInfo{});
    }
}

void mgrSign::saveRecord() { sup::writeSave(SAVE_KEY, toJsonText(currSaveInfo)); }

// --- days -------------------------------------------------------------------------------

bool mgrSign::isSigned(int iDay) {
    if (!currSaveInfo.signRecord) return false;
    const bool* v = currSaveInfo.signRecord->find(dayKey(iDay));
    return v && *v;
}

bool mgrSign::isCanSignByDay(int iDay) {
    // A day without an entry depends on curDay alone, a signed day is refused, and an entry
    // holding false also needs the last signing to be on an earlier day. After day 2 is signed as
    // the due day, day 2 is refused by its entry and day 3 because curDay is still 2.
    const bool* v = currSaveInfo.signRecord ? currSaveInfo.signRecord->find(dayKey(iDay)) : nullptr;
    if (!v) return iDay == currSaveInfo.curDay;
    if (*v) return false;
    return iDay == currSaveInfo.curDay && !signedToday(currSaveInfo.lastSignTime);
}

bool mgrSign::isAllSigned() {
    // True after the whole series, but also for the rest of a run in which the due day was signed,
    // so it does not by itself mean that all five days are done.
    for (int d = 1; d <= DAY_COUNT; ++d)
        if (isCanSignByDay(d)) return false;
    return true;
}

bool mgrSign::setSign(int iDay) {
    // Keeps keys outside "1" to "5" out of the record. The due day is not checked here, so callers
    // ask isCanSignByDay first.
    if (iDay < 1 || iDay > DAY_COUNT) {
        kestle::Log::warning("mgrSign.setSign: no such day " + std::to_string(iDay));
        return false;
    }
    if (isSigned(iDay)) {
        kestle::Log::info("mgrSign.setSign: day " + std::to_string(iDay) + " is already signed");
        return false;
    }
    if (!currSaveInfo.signRecord) currSaveInfo.signRecord.emplace();
    // curDay is left alone on purpose of the day rules: the new entry is what makes isCanSignByDay
    // refuse this day, and only loadRecord picks the next one.
    currSaveInfo.signRecord->set(dayKey(iDay), true);
    // Stamped before the save so that the mark and its time go out in one record; the next load
    // needs both to find the due day.
    currSaveInfo.lastSignTime = sup::nowSecond();
    saveRecord();
    return true;
}

// --- the older store --------------------------------------------------------------------

mgrSign::RecoreSignInfo mgrSign::get5Signin() {
    if (!currSaveInfo.sign_data) return {};
    // Returned as a copy, with zeros when the entry is missing, so callers need no null check.
    const RecoreSignInfo* e = currSaveInfo.sign_data->find(OLD_STORE_KEY);
    return e ? *e : RecoreSignInfo{};
}

bool mgrSign::isAllDaysSigned() { return get5Signin().count > 4; }

void mgrSign::set5Signin(int count) {
    // A count of 0 is ignored, so this cannot clear the entry. Other counts replace the old one
    // and stamp the current time, without touching signRecord or lastSignTime.
    if (count == 0) return;
    if (!currSaveInfo.sign_data) currSaveInfo.sign_data.emplace();
    currSaveInfo.sign_data->set(OLD_STORE_KEY, RecoreSignInfo{count, sup::nowSecond()});
    saveRecord();
}

bool mgrSign::isCanSign() {
    // Judged by the older store's own count and time, not by the day record that isCanSignByDay
    // reads.
    RecoreSignInfo e = get5Signin();
    if (e.count > 4) return false;
    return !signedToday(e.lastTime);
}

const mgrSign::SignData& mgrSign::getSignData() {
    // Gives the returned reference something lasting to point at when there is no store. Otherwise
    // it points into currSaveInfo, so do not hold it across loadRecord or reset, which replace the
    // record.
    static const SignData empty;
    return currSaveInfo.sign_data ? *currSaveInfo.sign_data : empty;
}
