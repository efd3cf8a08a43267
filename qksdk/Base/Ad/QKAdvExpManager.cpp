/*
 * Counts ad events per day, week, month or year and evaluates expressions over those counters.
 * updateExpValue() raises a counter in memory; every so many counts, or when the game pauses, the
 * map is marked dirty and the frame saver calls writeExpValueCache(), which appends to a journal
 * or rewrites the whole map. Init() must set the keys and the journal before it loads, since
 * loading reads the map first and then replays the journal over it. calcExp() takes its operands
 * from getStoreValue().
 */
#include "qksdk/Base/Ad/QKAdvExpManager.h"

#include "platform/kestle/Clock.h"
#include "qksdk/Base/QKCmd.h"
#include "qksdk/Base/QKConfig.h"
#include "qksdk/Event/QKSDKEventDispatcher.h"
#include "qksdk/Tools/QKFrameSaver.h"
#include "qksdk/Tools/QKLog.h"
#include "qksdk/Tools/QKStorageManager.h"
#include "qksdk/Tools/QKTools.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <exception>

namespace QKSDK::Base::Ad {

using Tools::QKLog;
using Tools::QKStorageManager;
using Tools::QKTools;
using Json = nlohmann::ordered_json;

namespace {

// A storage key built from configuration must name one entry of the SDK folder: no
// folder separators, no "..", no NUL.
bool isPlainKeyPart(const std::string& s) {
    return s.find_first_of("/\\") == std::string::npos && s.find("..") == std::string::npos &&
           s.find('\0') == std::string::npos;
}

// An empty result means that nothing is loaded or saved; the callers test for it. A missing id is
// not refused and yields the prefix alone.
std::string recordKeyFor(const std::string& configKey) {
    const std::string id = QKConfig::getStringValue(configKey, "");
    if (!isPlainKeyPart(id)) {
        QKLog::logError(QKAdvExpManager::TAG, "refused storage key from \"" + configKey +
                                                  "\" (it would leave the SDK folder); ad counters are not saved");
        return {};
    }
    return QKAdvExpManager::RECORD_KEY_PREFIX + id;
}

// The counter map is written once after the frame that changed it, whatever the number
// of requests in that frame.
Tools::QKFrameSaver::Id countersSaver() {
    // Static, so the saver is registered once and each call returns the same id.
    static const auto id = Tools::QKFrameSaver::add("ad counters", Tools::QKFrameSaver::ORDER_DOCUMENT, [] {
        return !QKAdvExpManager::HasInstance() || QKAdvExpManager::Instance().writeExpValueCache();
    });
    return id;
}
} // namespace

void QKAdvExpManager::Init() {
    QKLog::logInfo(TAG, "Init");
    recordKeyV7 = recordKeyFor("s_sdk_tallisor_game_id");
    recordKey = recordKeyFor("s_prj_id");
    if (!recordKey.empty()) journal_ = Tools::QKJournal(QKTools::getCacheQKSDKPath(recordKey + ".journal"));
    getExpValueCache();

    // Captures no manager and asks HasInstance() first, because the listener can outlive the
    // instance.
    static const auto listener = Event::QKEvent::makeCallBack([](Event::QKEvent&) {
        if (!HasInstance()) return;
        Instance().saveExpValueCache();
        Tools::QKFrameSaver::flush(countersSaver()); // at once: the app may not come back
    });
    Event::QKSDKEventDispatcher::getInstance().addEventListener(QKCmd::CMD_SDK_ON_GAME_PAUSE,
                                                                Event::QKEvent::PRIORITY_ONE, listener);
}

void QKAdvExpManager::getExpValueCache() {
    expValueCache.clear();
    if (recordKey.empty()) return;
    if (!recordKeyV7.empty()) {
        const std::string old = QKStorageManager::getStorage(recordKeyV7, "");
        if (!old.empty()) {
            // Emptied before the copy: if both settings hold the same id, the two keys are equal
            // and emptying last would erase the counters.
            QKStorageManager::setStorage(recordKeyV7, "");
            QKStorageManager::setStorage(recordKey, old);
        }
    }
    const std::string text = QKStorageManager::getStorage(recordKey, "{}");
    // Exceptions are off, so broken text gives a discarded value. That is no object either and
    // takes the branch below, as valid JSON such as [] does.
    Json stored = Json::parse(text, nullptr, false);
    if (!stored.is_object()) {
        QKLog::logWarning(TAG, "stored ad counters are unreadable; starting empty, kept as " + recordKey +
                                   "_unreadable");
        QKStorageManager::setStorage(recordKey + "_unreadable", text);
        return;
    }
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        const Json& v = it.value();
        auto time = QKTools::getStringValue(v, "exp_time");
        if (!v.is_object() || !time || !v.contains("exp_value") || !v["exp_value"].is_number_integer()) {
            QKLog::logWarning(TAG, "stored ad counter skipped, not a counter: " + it.key());
            continue;
        }
        // A day counter from yesterday is dropped here, while a month counter last raised
        // yesterday stays if the month is the same.
        if (*time != getKeyTimeString(it.key())) continue; // an older period
        expValueCache[it.key()] = {it.key(), QKTools::getIntValue(v, "exp_value", 0), *time};
    }
    storedBytes_ = text.size();
    // The counters changed after the map was last written whole: ["key",value,"stamp"].
    journal_.replay(text, [this](std::string_view line) {
        Json e = Json::parse(line, nullptr, false);
        if (!e.is_array() || e.size() != 3 || !e[0].is_string() || !e[1].is_number_integer() || !e[2].is_string())
            return false;
        const std::string key = e[0].get<std::string>(), time = e[2].get<std::string>();
        // A line from an older period is well formed and returns true, but changes nothing; false
        // is kept for malformed lines. A later line for the same key overwrites the earlier one.
        if (time == getKeyTimeString(key)) expValueCache[key] = {key, e[1].get<int32_t>(), time};
        return true;
    });
}

namespace {
// Keys, names and stamps are plain ASCII: copied between quotes; anything else is
// escaped by the JSON library.
void text(std::string& out, const std::string& s) {
    const bool plain =
        std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c < 0x7f && c != '"' && c != '\\'; });
    if (!plain) {
        // The replace handler turns invalid UTF-8 into the replacement character; the default
        // handler would throw during a save.
        out += Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
        return;
    }
    out += '"';
    out += s;
    out += '"';
}
} // namespace

std::string QKAdvExpManager::serialize() const {
    // Written entry by entry: building one JSON object of ~1,000 members first costs
    // a linear member search per insertion.
    std::string out;
    out.reserve(expValueCache.size() * 80 + 2);
    out += '{';
    for (const auto& [key, item] : expValueCache) {
        // A size of 1 means only the opening brace is there, so the first entry gets no comma.
        if (out.size() > 1) out += ',';
        text(out, key);
        out += ":{\"exp_name\":";
        text(out, item.exp_name);
        out += ",\"exp_value\":";
        out += std::to_string(item.exp_value);
        out += ",\"exp_time\":";
        text(out, item.exp_time);
        out += '}';
    }
    out += '}';
    return out;
}

void QKAdvExpManager::saveExpValueCache() {
    if (recordKey.empty()) return;
    Tools::QKFrameSaver::markDirty(countersSaver());
}

bool QKAdvExpManager::writeExpValueCache() {
    if (recordKey.empty()) return true;
    // A long map: the counters changed since the last write go to the journal, until it
    // is as long as the map.
    if (storedBytes_ >= JOURNAL_FROM && journal_.ok()) {
        std::string lines;
        // Each line carries the counter's full value, not an increment, so replaying it over a
        // newer or older map value gives the same result.
        for (const auto& key : changed_) {
            auto it = expValueCache.find(key);
            if (it == expValueCache.end()) continue;
            lines += '[';
            text(lines, key);
            lines += ',';
            lines += std::to_string(it->second.exp_value);
            lines += ',';
            text(lines, it->second.exp_time);
            lines += "]\n";
        }
        // If storedBytes_ is 50,000 and the journal holds 49,980, a further 30 bytes would make
        // 50,010, so the map is written whole instead. A failed append falls through to the whole
        // write as well.
        if (journal_.bytes() + lines.size() <= storedBytes_ && journal_.append(lines)) {
            changed_.clear();
            return true;
        }
    }
    // A failed write (full disk) must not break the ad request that counted: the
    // counters stay in memory and are written again at the next frame.
    const std::string whole = serialize();
    try {
        QKStorageManager::setStorage(recordKey, whole);
    } catch (const std::exception& e) {
        QKLog::logError(TAG, std::string("saving the ad counters failed: ") + e.what());
        return false;
    }
    // Cleared only after a successful write, so a failure leaves the changed keys for the next
    // attempt.
    changed_.clear();
    storedBytes_ = whole.size();
    // The new text already contains what the journal held. It is passed along just as
    // getExpValueCache() passes the stored text to replay().
    journal_.restart(whole, whole.size() >= JOURNAL_FROM);
    return true;
}

const QKAdvExpManager::Stamps& QKAdvExpManager::stamps() {
    using namespace std::chrono;
    const auto now = kestle::Clock::nowLocal();
    const int64_t day = floor<days>(now).time_since_epoch().count();
    // Weeks, months and years change only together with the day, so comparing the day is enough,
    // and the formatting is spared for the many lookups within one day.
    if (day != stamps_.day) {
        stamps_.day = day;
        stamps_.dayText = QKTools::FormatTime(now, "yyyyMMdd");
        stamps_.weekText = QKTools::FormatTime(QKTools::GetMondayDate(now), "yyyyMMdd");
        stamps_.monthText = QKTools::FormatTime(now, "yyyyMM");
        stamps_.yearText = QKTools::FormatTime(now, "yyyy");
    }
    return stamps_;
}

std::string QKAdvExpManager::getKeyTimeString(std::string_view key) {
    const Stamps& s = stamps();
    // The key's first letter picks the period: "datypevideo.sc" starts with d and counts per day.
    // An empty key is treated like "t".
    switch (key.empty() ? 't' : key.front()) {
    case 'w': return s.weekText;
    case 'm': return s.monthText;
    case 'y': return s.yearText;
    default: return s.dayText; // "t" counts per day, like "d"
    }
}

void QKAdvExpManager::setStoreValue(const std::string& key) {
    if (!isAvailable(key)) return;
    std::string stamp = getKeyTimeString(key);
    auto it = expValueCache.find(key);
    changed_.insert(key);
    if (it == expValueCache.end()) {
        expValueCache.emplace(key, QKAdvExpCacheItem{key, 1, std::move(stamp)});
    } else {
        QKAdvExpCacheItem& item = it->second;
        // Within the same period 7 becomes 8; with an older stamp the 7 is discarded and this
        // event counts as 1.
        item.exp_value = item.exp_time == stamp ? item.exp_value + 1 : 1;
        item.exp_time = std::move(stamp);
    }
    // Counts in between stay in memory until the countdown reaches 0 or the pause event saves
    // them.
    if (--updateValue <= 0) {
        saveExpValueCache();
        updateValue = SAVE_EVERY;
    }
}

double QKAdvExpManager::getStoreValue(const std::string& key) {
    if (!isAvailable(key)) return 0;
    auto it = expValueCache.find(key);
    if (it == expValueCache.end()) return 0;
    std::string stamp = getKeyTimeString(key);
    // Reset in memory without marking anything as changed: the stored copy has the old stamp and
    // would be dropped at the next load anyway.
    if (it->second.exp_time != stamp) {
        it->second.exp_value = 0;
        it->second.exp_time = std::move(stamp);
        return 0;
    }
    return it->second.exp_value;
}

void QKAdvExpManager::updateExpKeys(std::vector<std::string> expKeyArray) {
    auto& self = Instance();
    // The set is built before the array is moved away. Counters whose keys are no longer listed
    // stay in expValueCache.
    self.available_ = std::unordered_set<std::string>(expKeyArray.begin(), expKeyArray.end());
    self.availableExpKeyArray = std::move(expKeyArray);
}

void QKAdvExpManager::updateExpValue(const std::string& expKey) { Instance().setStoreValue(expKey); }

// Compiles the expression on each call; a caller that evaluates the same one often can keep the
// compiled form and use the other overload.
bool QKAdvExpManager::calcExp(std::string_view exp) {
    return calcExp(std::string(exp), Tools::QKEvalExp::compile(exp));
}

// Only compiled is evaluated; exp serves the debug log, so the two must belong together. Operands
// without a counter count as 0.
bool QKAdvExpManager::calcExp(const std::string& exp, const Tools::QKEvalExp::Compiled& compiled) {
    if (QKLog::isDebug()) QKLog::logInfo(TAG, "calcExp：" + exp);
    auto& self = Instance();
    return Tools::QKEvalExp::calcExpResults(compiled, [&self](const std::string& operand) {
        return self.getStoreValue(operand);
    });
}

} // namespace QKSDK::Base::Ad
