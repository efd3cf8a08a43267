// QKAdvExpManager: the persisted ad counters that the show rules ("exp") read.
//
// Every request, show, click, failure and user close of an ad object is counted per
// template ("dtid1001.sc") and per ad type ("watypevideo.rc"), in five periods keyed by
// the first letter: t and d per day, w per Monday-to-Sunday week, m per month, y per
// year (local clock). A counter whose period stamp is no longer current reads 0 and
// restarts at 1; no timer is needed. Only keys in the available list (rebuilt with the
// show list) are counted or read.
//
//   QKAdvExpManager::updateExpKeys(keys);
//   QKAdvExpManager::updateExpValue("dtid1001.sc");
//   bool ok = QKAdvExpManager::calcExp("dtid1001.sc<3&&wtid1001.rc<=20");
//
// The map is stored as JSON text under "QKAdvExpManager_record_" + "s_prj_id" after the
// frame of every 10th counted increment (once per frame at most), at once on
// "/sdk/onGamePause", and when the app pauses or quits. A long map (64 KB and more) is
// not rewritten each time: the changed counters are appended to a journal beside it
// until the journal is as long as the map. Storage writes replace the file in
// one step, so a crash mid-save leaves the previous complete map. A project id that
// would make the storage key leave the SDK folder is refused: counters then live in
// memory only.
//
// Main thread only.
#pragma once
#include "qksdk/Tools/QKEvalExp.h"
#include "qksdk/Tools/QKJournal.h"
#include "qksdk/Tools/QKSingleton.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace QKSDK::Base::Ad {

class QKAdvExpManager : public Tools::QKSingleton<QKAdvExpManager> {
public:
    static inline const std::string TAG = "Base/Ad/QKAdvExpManager";
    static inline const std::string RECORD_KEY_PREFIX = "QKAdvExpManager_record_";
    static constexpr int SAVE_EVERY = 10;

    struct QKAdvExpCacheItem {
        std::string exp_name;
        int32_t exp_value = 0;
        std::string exp_time;
    };

    std::vector<std::string> availableExpKeyArray;
    std::unordered_map<std::string, QKAdvExpCacheItem> expValueCache;
    int updateValue = SAVE_EVERY;
    std::string recordKeyV7;
    std::string recordKey; // empty: not persisted (unsafe project id)

    static void updateExpKeys(std::vector<std::string> expKeyArray);
    static void updateExpValue(const std::string& expKey);
    static bool calcExp(std::string_view exp);
    // The same for a condition parsed beforehand.
    static bool calcExp(const std::string& exp, const Tools::QKEvalExp::Compiled& compiled);

    void setStoreValue(const std::string& key);
    double getStoreValue(const std::string& key);
    // The current period stamp of a key: "yyyyMMdd" (t, d and anything else), the
    // week's Monday "yyyyMMdd" (w), "yyyyMM" (m), "yyyy" (y).
    std::string getKeyTimeString(std::string_view key);
    void getExpValueCache();
    // Marks the map for writing after the frame's updates (QKFrameSaver).
    void saveExpValueCache();
    // Writes the map now; false when the storage refused it.
    bool writeExpValueCache();
    // The stored JSON text of the map.
    std::string serialize() const;

    bool isAvailable(const std::string& key) const { return available_.count(key) != 0; }

protected:
    void Init() override;

private:
    friend class Tools::QKSingleton<QKAdvExpManager>;
    QKAdvExpManager() = default;

    // Stamps of the five periods, recomputed when the local day changes.
    struct Stamps {
        int64_t day = INT64_MIN;
        std::string dayText, weekText, monthText, yearText;
    };
    const Stamps& stamps();

    std::unordered_set<std::string> available_;
    Stamps stamps_;
    // A map whose stored text reaches JOURNAL_FROM bytes keeps its later changes in a
    // journal (QKJournal) beside it: P + "/qksdk/" + recordKey + ".journal".
    static constexpr std::size_t JOURNAL_FROM = 64 * 1024;
    Tools::QKJournal journal_{""};
    std::unordered_set<std::string> changed_; // keys changed since the last write
    std::size_t storedBytes_ = 0;
};

} // namespace QKSDK::Base::Ad
