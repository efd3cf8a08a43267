// QKStatisManager: the SDK's event statistics. Builds records from the callers' texts
// and the SDK's own values, keeps the level and online-time bookkeeping, queues the
// records (QKStatisStorage) and uploads them in batches of at most 100 to the
// statistics service, as a scrambled raw body or as the form field "updata".
//
//   QKStatisManager::startWork();                                    // at SDK start
//   QKStatisManager::Instance().postStatisTypeNameData({"levelStart", "L1", "", "0"});
//
// Records are queued only while the configuration value "i_sdk_tallisor_mode" is not
// 0; records already queued are uploaded by the switch-independent triggers (start,
// online-time reports, pause) either way.
//
// Upload: one batch at a time. A batch stays stored until the service accepted it (a
// 2xx answer whose body is JSON), so a failed send or a crash loses nothing and a
// failed batch keeps its place ahead of newer records.
//
// Logs never carry the user id, the device id or the channel user id in the clear
// (maskId).
//
// Main thread only: bus events, timer ticks and HTTP completions.
#pragma once
#include "qksdk/Statis/QKStatisEnum.h"
#include "qksdk/Tools/QKSingleton.h"
#include "qksdk/Tools/QKTimer.h"

#include <chrono>
#include <functional>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QKSDK::Statis {

class QKStatisManager : public Tools::QKSingleton<QKStatisManager> {
public:
    using time_point = std::chrono::system_clock::time_point;

    static inline const std::string TAG = "Statis/QKStatisManager";
    static inline const std::string DEFAULT_TEST_STATISTICS_ID = "1";
    static inline const std::string DEFAULT_TEST_USER_ID = "testUserId";
    static inline const std::string UPLOAD_PATH = "/batchdatauploadv8";
    static inline const std::string TEST_UPLOAD_PATH = "/batchtestdatauploadv8";
    // Configuration integer: how many records the queue keeps at most.
    static inline const std::string QUEUE_CAP_KEY = "i_sdk_tallisor_queue_cap";

    // The statistics service's host, a setting of the app (tests point it at 127.0.0.1);
    // the configuration's "s_sdk_tallisor_url" wins over it.
    static inline std::string statisticsHost = "https://tallisor.qksdk.example";
    static std::string DEFAULT_STATISTICS_ADDREES() { return statisticsHost + UPLOAD_PATH; }
    static std::string DEFAULT_TEST_STATISTICS_ADDREES() { return statisticsHost + TEST_UPLOAD_PATH; }

    // Takes the instance (initialising it on first use) and logs whether statistics are on.
    static void startWork();

    // Builds and queues one record; false when the data does not fit the type.
    bool postTallisorWithType(QKStatisReportType type, const std::vector<std::string>& data);
    // First text an accepted name ("levelStart", ...), the rest the game values.
    bool postStatisTypeNameData(const std::vector<std::string>& data);
    // First text a wire code ("1".."12").
    bool postTallisor(const std::vector<std::string>& data);
    // Uploads one batch unless one is in flight.
    void tryUploadToServer();

    // The remote-configuration result: a success (copString set and non-empty) or a
    // failure message, each distinct one reported at most five times.
    void reportCopResultWithFailMsg(const std::optional<std::string>& copString,
                                    const std::optional<std::string>& failMsg);
    void ReportJumpGame(const std::string& eventId, const std::string& channel, const std::string& sourceGameId,
                        const std::string& type, const std::string& targetIconId);
    void ReportLaunchSence(const std::string& scene);
    void ReportShareSuccess(int32_t index);
    void ReportShareFail(int32_t index);

    // Re-reads the settings (also on every "/sdk/cop_did_change").
    void trimSetting();

    // "ab***yz": an identifier fit for a log line.
    static std::string maskId(const std::string& id);

    // Test support: drops the manager and the queue singleton (the stored queue stays).
    static void resetForTests();

    // Privacy consent: uploads go out only while this says yes (unset: always). Held
    // records stay stored; releaseUploads() sends them once the gate opens.
    static inline std::function<bool()> uploadGate;
    static void releaseUploads();

    ~QKStatisManager() override;

    // ---- state (read by tests and the debug panel) --------------------------------
    std::string userId;
    int32_t QKStatis_tallisor_max_count = 100;
    bool isStartStatis = false;
    std::string statisAppid;
    std::string qksdkVersion;
    std::string accountAddr;
    bool isTallisorEncrypt = true;
    std::optional<Tools::QKTimer> timer;
    std::string gameStartTimeFormattedStr;
    std::map<std::string, time_point> levelStartMsgList;
    std::map<std::string, std::string> level_2_isGuide;
    time_point isGameShowDate;
    bool isGameShow = true;
    std::map<std::string, int32_t> copFailMsgCountMap;

    // A batch is out and not yet answered.
    bool isUploading() const { return inFlightId_ != 0; }

protected:
    void Init() override;

private:
    friend class Tools::QKSingleton<QKStatisManager>;
    QKStatisManager();

    void onGamePause();
    void onGameResume();
    void startTimeReportTimer();
    void queueRecord(const std::string& typeId, const std::vector<std::string>& updata);
    void onUploadDone(uint64_t id, bool encrypt, bool ok, const std::string& error);
    std::string maskIds(std::string text) const;

    std::optional<Tools::QKTimer> onlineTimer_;
    // Identifies the batch in flight (0: none), so a late answer to a batch given up on
    // cannot commit another one.
    uint64_t inFlightId_ = 0;
    uint64_t nextBatchId_ = 1;
    std::chrono::steady_clock::time_point inFlightSince_;
    // Callbacks (timers, HTTP, bus) hold this weakly and do nothing once it is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace QKSDK::Statis
