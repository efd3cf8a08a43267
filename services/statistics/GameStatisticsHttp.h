// GameStatisticsHttp: a second statistics path, off unless setUploadParams is called.
// It queues typed records in the save record ("key_game_statistics") and uploads them in
// batches of at most 100 as the form field "updata" (a JSON array of
// {"typeid", "updata"}) by POST to MULT_UPLOAD_SERVER_URL.
//
//   GameStatisticsHttp::setUploadParams("1001", "7", uid, md5);  // enables the path
//   GameStatisticsHttp::onCommonEvent(90000, "1", "0", false);    // queued, sent within 1 s
//
// Every record is in the saved queue until the service has accepted the batch holding
// it: an upload that fails or never returns leaves it stored, and a failed batch goes
// back behind the records queued meanwhile and is retried 1 s later. Only one upload is
// in flight at a time. The queue holds at most MAX_CACHED records; further ones are
// refused with a warning, so nothing already queued is pushed out. The user id is never
// written to the log.
#pragma once
#include "framework/timer/Timer.h"

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

class GameStatisticsHttp {
public:
    static constexpr int TYPE_GAME_START = 1;
    static constexpr int TYPE_PAY_INFO = 2;
    static constexpr int TYPE_ADV_INFO = 3;
    static constexpr int TYPE_COP_LOG = 4;
    static constexpr int TYPE_CURRENCY_INFO = 5;
    static constexpr int TYPE_USER_ONLINE_INFO = 6;
    static constexpr int TYPE_CUSTOM_EVENT = 7;
    static constexpr int TYPE_LEVEL_START = 8;
    static constexpr int TYPE_LEVEL_COMPLETE = 9;
    static constexpr int TYPE_BUY_INFO = 10;
    static constexpr int TYPE_BUY_ACTION = 11;
    static constexpr int TYPE_VIDEO_POINT_SWITCH_INFO = 12;

    static constexpr const char* KEY_ARR_DATA = "key_game_statistics";
    static constexpr size_t BATCH_SIZE = 100;
    static constexpr size_t FLUSH_AT = 10; // more queued than this: upload at once
    static constexpr float RETRY_DELAY = 1.0f;

    // The statistics service's batch address; the host is a setting (tests point it at
    // a local server), the path is "/batchdataupload".
    static inline std::string MULT_UPLOAD_SERVER_URL = "http://statistics.example.invalid/batchdataupload";
    static inline size_t MAX_CACHED = 5000;

    // One queued record. Its JSON member is "typeid" (a C++ keyword, hence the name here).
    struct CachedItem {
        std::string typeId; // statisticsId + "-" + record type
        std::vector<std::string> updata;
        bool operator==(const CachedItem&) const = default;
    };

    static inline bool enable = false;
    static inline std::string updataUid, channelId, statisticsId, updataMd5;
    static inline std::deque<CachedItem> _postCachedList;
    static inline Timer _uploadTimer;

    static void setUploadParams(const std::string& statisticsId, const std::string& channelId, const std::string& uid,
                                const std::string& md5);
    static void init();

    static void onGameStart();
    static void onAddItemAmount(const std::string& itemId, const std::string& amountDelta, const std::string& reason,
                                bool bGuiding);
    static void onSubItemAmount(const std::string& itemId, const std::string& amountDelta, const std::string& reason,
                                bool bGuiding);
    static void onCommonEvent(int eventId, const std::string& p1, const std::string& p2, bool bGuiding);
    static void onVideoPointEvent(const std::string& statisId, const std::string& state, bool bGuiding);

    static void flushCache();
    static void logAllData();

    // Records being uploaded (0 when none is in flight).
    static size_t inFlightCount() { return inFlight_.size(); }
    static bool uploading() { return uploading_; }
    // The queue as saved: the batch in flight first, then the waiting records.
    static std::string savedQueueText();

    // Tests: disabled, no parameters, empty queue, no timer.
    static void reset();

private:
    static void insertToCacheList(int type, std::vector<std::string> elements);
    static void upload();
    static void saveQueue();
    static void loadQueue();

    static inline bool inited_ = false;
    static inline bool uploading_ = false;
    static inline std::vector<CachedItem> inFlight_;
    static inline int generation_ = 0; // reset() orphans the callback of an upload in flight
};
