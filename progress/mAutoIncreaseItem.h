// mAutoIncreaseItem: items that refill by themselves over wall-clock time, up to a cap.
//
// Per item it keeps the second from which the next step is counted; whenever the bag
// reads the item (mItem::getItemAmount) the whole steps passed since then are added.
// Time is the local wall clock in whole seconds (the saved time scale), so refills
// count while the app is closed. Video ads pause the items whose row asks for it.
//
// Saved under "aotu_increase_data" (the timers, spelled so) and "auto_time_data" (the
// second of the last daily refill).
#pragma once
#include "progress/OrderedDict.h"

#include "platform/kestle/Component.h"

#include <cstdint>
#include <optional>
#include <string>

class mAutoIncreaseItem : public kestle::Behaviour {
public:
    struct AutoIncreaseData {
        int64_t time = 0;  // the second from which the next step is counted
        int32_t added = 0; // extra items per step
        bool operator==(const AutoIncreaseData&) const = default;
    };

    static constexpr const char* SAVE_KEY = "aotu_increase_data";
    static constexpr const char* DAY_SAVE_KEY = "auto_time_data";

    static mAutoIncreaseItem* Inst;
    static bool lock_tag;

    mAutoIncreaseItem() = default;
    ~mAutoIncreaseItem() override;
    mAutoIncreaseItem(const mAutoIncreaseItem&) = delete;
    mAutoIncreaseItem& operator=(const mAutoIncreaseItem&) = delete;

    // Wakes as the one instance; starts by loading its record.
    void onCreated() override;
    void onBegin() override;
    void onRemoved() override;

    // Start-up: timers, new timers at now, the daily refill on a new calendar day.
    void loadRecord();
    void saveRecord();

    // One item, or every item with a timer when `itemId` is nothing.
    void refresh(const std::optional<std::string>& itemId = std::nullopt);
    int getMaxCount(const std::string& itemId);
    int64_t getNextTime(const std::string& itemId);
    int getIncreaseDelta(const std::string& itemId);
    int64_t getItemAdPauseRefreshTimeDiff(const std::string& itemId);
    void pauseAdRefresh(const std::optional<std::string>& itemId = std::nullopt);
    void resumeAdRefresh(const std::optional<std::string>& itemId = std::nullopt);
    void tryForceRefreshTime(const std::string& itemId);
    void resetTime(const std::string& itemId);
    void setPauseTime(const std::string& itemId, int64_t pauseTime);

    progress::OrderedDict<std::string, AutoIncreaseData> m_data;
    int64_t autoDayTime = 0;
    progress::OrderedDict<std::string, int64_t> m_dataPaused;

private:
    int64_t refreshItemTime(const std::string& itemId, int64_t lastTime);
    void pauseOne(const std::string& itemId);
    void resumeOne(const std::string& itemId);
};
