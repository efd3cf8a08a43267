// QKSdkManager: the core of the in-process SDK. The in-process bridge starts it with
// Init and hands it every game command with JsonAPI; everything the SDK says to the
// game leaves through SendMsgToGame.
//
//   QKSdkManager::Init([](bool ok) { ... }, [](const std::string& reply) { ... });
//   QKSdkManager::JsonAPI(R"({"cmd":"/c/setVersion","data":{}})");
//   QKSdkManager::SendMsgToGame("/c/lifeCycle", {{"lifeCycle", "onGameResume"}}, true);
//
// Start: configuration, then the channel modules one at a time (configured list in the
// preferred order, then defaultModuleList), then the finish step (listeners, the 0.1 s
// reply flush, remote configuration, statistics, ad manager, "/sdk/onGameStart",
// callback(true)). A module that does not finish within moduleLoadTimeoutSeconds is
// dropped with an error and the start goes on; an empty module list loads the default
// modules only (with the warning), so the start always finishes.
//
// Replies queued with lineUp true wait until the game has sent "/c/setVersion"; every
// command without a listener is answered on its path + "Result" with code 0. Both
// command logs keep at most logCapacity entries (oldest dropped, with a warning once
// per log). User ids, device ids and codes are masked in every log (QKLogMask).
//
// The manager is a behaviour on "DDOL", created on first use; main thread only.
#pragma once
#include "qksdk/Base/Ad/QKAdvItem.h"
#include "qksdk/Event/QKEvent.h"
#include "qksdk/Modules/QKModuleBase.h"
#include "qksdk/Tools/QKDDOLSingleton.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QKSDK::Base {

class QKSdkManager : public Tools::QKDDOLSingleton<QKSdkManager> {
public:
    using Json = nlohmann::ordered_json;
    using BoolCallback = std::function<void(bool)>;
    using TextCallback = std::function<void(const std::string&)>;

    static inline const std::string TAG = "Base/QKSdkManager";
    static inline const std::string NOT_SUPPORTED_MSG = "kestle引擎暂未开通该功能，如要使用，请联系开发人员!";
    static inline const std::string TIME_FORMAT = "yyyy/MM/dd-HH:mm:ss";

    // ---- settings ----
    // Seconds a module may take to be configured before the start goes on without it.
    static inline float moduleLoadTimeoutSeconds = 10.0f;
    // Entries each command log keeps.
    static inline size_t logCapacity = 2000;
    // Runs as the last step of Init: the SDK debug panel's manager installs its start here.
    static inline std::function<void()> debugPanelInit;

    // ---- fields ----
    bool isSetVersion = false;
    TextCallback responeCallback;
    BoolCallback initCallback;
    std::deque<std::string> responseCacheList;
    std::deque<Json> communicationLogList;
    std::deque<Json> otherLogList;
    std::vector<std::shared_ptr<QKModuleBase>> moduleObjectCache;
    std::vector<std::string> defaultModuleList = {"QKModuleDefault"};
    bool isGameShow = false;

    // ---- operations ----
    static void Init(BoolCallback callback, TextCallback resCallback);
    static void JsonAPI(const std::string& requestS);
    static void SendMsgToGame(const std::string& cmd, const Json& data, bool lineUp = true);
    static void ExitGame();
    // Ad module class names of the loaded channel modules, in load order.
    static std::vector<std::string> getAllAdvBaseTypes();

    static Json GetBaseChannelInfoData();
    static Json GetSetVersionInfoData();
    static Json resultCopInfo();
    static Json resultOpenAdv(const Ad::QKAdvItem& item);
    static Json resultRewardAdv(const Ad::QKAdvItem& item);
    static Json resultCloseAdv(const Json& data);

    static void CacheChannelInfoResultLog(const std::string& text);
    static void CacheCommunicationLog(const std::string& text);

    // The load order for a configured module list (no modules are created): preferred
    // channel names first, then the rest in list order, then defaultModuleList.
    static std::vector<std::string> moduleLoadOrder(const std::string& moduleList,
                                                    const std::vector<std::string>& defaults);

    // Test support: forget the installed module host and settings.
    static void resetForTests();

    void onCreated() override;
    void onAppFocus(bool focused) override;

private:
    void loadModules();
    void loadNextModule(std::vector<std::string> pending);
    void finishInit();
    void registerListener(const std::string& eventName, Event::QKEvent::CallBackPtr& slot,
                          std::function<void(QKSdkManager&, Event::QKEvent&)> fn);
    void onSetVersion();
    void onTrimmedCop();
    void onOpenAdv(const Json& request);
    void onCloseAdv(const std::string& cmd, const Json& request);
    void onPostTallisor(const Json& data);
    void onGetAdvState(const Json& data);
    void onLifeCycle(bool resume);
    void flush();
    static void appendLog(std::deque<Json>& log, const std::string& text, bool& warned, const char* which);

    // One listener wrapper per event, made once, so a second registration is refused
    // by the bus instead of doubling the replies.
    Event::QKEvent::CallBackPtr baseChannelInfoListener_, setVersionListener_, postTallisorListener_,
        getAdvStateListener_, resumeListener_, pauseListener_, copDidChangeListener_, openAdvListener_,
        closeAdvListener_, closeNativeAdvListener_, clickNativeAdvListener_;
    bool initStarted_ = false;
    bool flushStarted_ = false;
    bool finished_ = false;
    int loadToken_ = 0;
    bool communicationLogWarned_ = false;
    bool otherLogWarned_ = false;
};

} // namespace QKSDK::Base
