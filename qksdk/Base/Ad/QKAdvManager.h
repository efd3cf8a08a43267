// QKAdvManager: the in-process SDK's ad service. One request of the game (a slot id and
// its data) becomes one chain of ad handles (slot, scheme, template, ad object); the
// outcome reaches the request's callback exactly once as a QKAdvItem.
//
//   QKAdvManager::startWork();                              // at SDK start (modules loaded)
//   QKAdvManager::openAdv("video_revive", data, [](std::shared_ptr<QKAdvItem> item) { ... });
//   QKAdvManager::closeAdv("video_revive", true);
//
// The show list ("o_sdk_adv_show_list" of the remote configuration) is rebuilt as a
// whole on every "/sdk/cop_did_change"; requests in flight finish on what they hold.
// A slot id is "playing" from the request until its chain closes or fails; further
// requests for it are refused meanwhile. A request that gets no outcome within
// requestTimeoutSeconds is answered with an error and its id freed.
//
// Main thread only.
#pragma once
#include "qksdk/Base/Ad/QKAdvAD.h"
#include "qksdk/Base/Ad/QKAdvBase.h"
#include "qksdk/Base/Ad/QKAdvEnum.h"
#include "qksdk/Base/Ad/QKAdvItem.h"
#include "qksdk/Base/Ad/QKAdvManagerHost.h"
#include "qksdk/Base/Ad/QKAdvSlot.h"
#include "qksdk/Base/Ad/QKAdvTemplate.h"
#include "qksdk/Tools/QKSingleton.h"
#include "qksdk/Tools/QKTimer.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace QKSDK::Base::Ad {

class QKAdvManager : public Tools::QKSingleton<QKAdvManager> {
public:
    static inline const std::string TAG = "Base/trimAd/QKAdvManager";
    static inline const std::string SHOW_LIST_KEY = "o_sdk_adv_show_list";
    static inline const std::string TIMEOUT_MSG = "广告请求超时";
    using Json = nlohmann::ordered_json;
    using Callback = std::function<void(std::shared_ptr<QKAdvItem>)>;

    // Seconds a request may go without reward, close or error before it is answered
    // with an error (TIMEOUT_MSG) and its slot id freed.
    static inline float requestTimeoutSeconds = 120.0f;

    // One request in flight.
    struct Request {
        std::shared_ptr<QKAdvItem> item;
        QKAdvAD root;
        Callback callback;
        bool answered = false;
        std::optional<Tools::QKTimer> timer;
    };

    std::chrono::system_clock::time_point initTime;
    std::map<std::string, std::shared_ptr<QKAdvBase>> advObjectTypeToAdvBaseCache; // full class name -> module
    std::map<std::string, QKAdvObjectClass> allAdvObjectTypeCache;                  // simple name -> class
    std::unordered_map<std::string, std::shared_ptr<QKAdvTemplate>> advTemplateCache;
    std::unordered_map<std::string, std::shared_ptr<QKAdvSlot>> advSlotCache;
    std::unordered_map<std::string, std::shared_ptr<Request>> playingADCache;
    // Template ids of the current show list, in list order.
    std::vector<std::string> templateIds;

    // ---- static operations ----
    static void openAdv(const std::string& advId, const Json& advData, Callback callback);
    static void closeAdv(const std::string& advId, bool isUserClose);
    static void clickAdv(const std::string& advId);
    static void startWork();
    static bool isAllowPlay(QKAdvEnum::AdvType advType);
    static void updateExp(const std::string& templateId, QKAdvEnum::AdvType advType, QKAdvEnum::CountExp countExp);
    static std::vector<std::string> systemExpKeyArray();

#if HOLE_DEBUG_TOOLS
    // The debug switch "every ad request succeeds without an ad" (developer builds only).
    static bool& isReturnSuccess() { return QKAdvManagerHost::isReturnSuccess; }
#endif

    // Makes this manager the SDK manager's ad host (QKAdvManagerHost).
    static void installAsHost();
    // Test support: drops the managers, the registered ad modules and the settings.
    static void resetForTests();

    // ---- instance operations ----
    void creatAdvBase();
    void copDidChange();
    void updateAdv(const Json& templates, const Json& advSlots);
    void updateAdvExpKey();
    void openAdvForAdvId(const std::string& advId, const Json& advData, Callback callback);
    void closeAdvForAdvId(const std::string& advId, bool isUserClose);
    void clickAdvForAdvId(const std::string& advId);
    void reportAdvTotalRequest(const QKAdvItem& item);
    // READY for a slot id of the show list, NOAD otherwise.
    int getAdvPreloadState(const std::string& advId) const;
    // The factory handed to templates: the shared object of (class, argument).
    std::shared_ptr<QKAdvObjectBase> advObjectFor(const std::string& moduleName, const std::string& arg, int loadType);

protected:
    void Init() override;

private:
    friend class Tools::QKSingleton<QKAdvManager>;
    QKAdvManager();

    void answer(const std::shared_ptr<Request>& req);
    void release(const std::string& advId, const std::shared_ptr<Request>& req);
    void onTimeout(const std::string& advId, const std::shared_ptr<Request>& req);

    std::vector<std::shared_ptr<QKAdvBase>> advModules_;
};

} // namespace QKSDK::Base::Ad
