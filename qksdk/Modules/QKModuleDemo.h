// QKModuleDemo: the desktop build's channel. It answers the game's channel commands
// inside the process with simulated results, sample data or a small SDK dialog from
// which the person testing picks the outcome, keeps an in-memory leaderboard, and is
// the SDK's storage back end (text in the key-value preferences, bytes under "/game/").
//
//   "s_sdk_module_list": "QKModuleDemo"     // in the SDK configuration (cConfig.json)
//
// Its listeners sit at priority 1000 on the SDK event bus (two at 1) and stop each
// dispatch, so they answer before, and instead of, the SDK's own handlers: no real ad,
// no statistics upload, no redeem-code or server-time request while it is loaded.
//
// It simulates the remote configuration too: the SDK configuration's
// "o_demo_simulated_cop" is laid over the built-in remote defaults when it loads.
//
// Replies follow what the game's side of the channel reads: every reply carries
// "code"; the follow state goes back on "/c/getFollowOfficialAccountState" with the
// text "state" ("1" followed, "2" not).
//
// Files: QKModuleDemo.cpp (commands), QKModuleDemoStorage.cpp (storage back end),
// QKModuleDemoRank.cpp (leaderboard). Main thread only.
#pragma once
#include "qksdk/Event/QKEvent.h"
#include "qksdk/Modules/QKModuleBase.h"
#include "qksdk/Tools/QKStorageInterface.h"

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace QKSDK::Modules::QKModuleDemo {

class QKModuleDemo : public Base::QKSdkModule, public Tools::QKStorageInterface {
public:
    using Json = nlohmann::ordered_json;

    static inline const std::string TAG = "QKModuleDemo";
    static inline const std::string SHORTCUT_KEY = "QKModuleDemo_shortcut";
    static constexpr int PRIORITY = 1000;
    // The redeem-code simulation grants this item of item_db ("2", coins) in this amount.
    static inline std::string cdkGoodsId = "2";
    static inline int cdkGoodsCount = 1000;
    // Prefix of the game's text files among the preferences, so that a game file and an
    // SDK key of the same name never overwrite each other.
    static inline const std::string FILE_PREF_PREFIX = "/game/";

    // ---- simulated channel state (in memory for the process's lifetime) ----
    bool userIsLogin = false;
    bool followOfficialAccountState = false;
    std::string _cloudData;
    int64_t recordStartTime = 0;
    int64_t recordStopTime = 0;
    bool hasVideo = false;
    int32_t _checkNum = 0;
    Json receiveds = Json::object();
    int32_t openJumpRequestCount = 0;
    Json rankInfoMap = Json::object();
    Json rankDataMap = Json::object();

    // The SDK configuration's object of remote-configuration values this channel
    // simulates (the mode lists and the unlock ads' ratio of the desktop build).
    static inline const std::string SIMULATED_COP_KEY = "o_demo_simulated_cop";

    // "i_debug_mode" == 1: ad requests ask through a dialog.
    static bool debug();

    // ---- simulations (the listeners call these with the command's data) ----
    void OpenAdv(const Json& data);
    void CloseAdv(const std::string& replyPath, const Json& data);
    void UserLogin(const std::string& replyPath, const Json& data, bool forced);
    void OpenShare(const Json& data);
    void QueryShare(const Json& data);
    void OpenPay(const Json& data);
    void FollowOfficialAccount(const Json& data, bool stateQuery);
    void InstallShortcut(const Json& data);
    void GetShortCutState(const Json& data);
    void RecorderGameVideo(const Json& data);
    void ShareGameVideo(const Json& data);
    void PostTallisor(const Json& data);
    void PhoneVibrate(const Json& data);
    void GetAdvState(const Json& data);
    void GetCloudStorage(const Json& data);
    void SetCloudStorage(const Json& data);
    void CheckTimeChange(const Json& data);
    void NavigateLaunchRewardScene(const Json& data);
    void GetUserInfoMsg(const Json& data);
    void ShowPrivacy(const Json& data);
    void OpenAdvancedSetting(const Json& data);
    void OpenJump(const Json& data);
    void JumpOtherGame(const Json& data);
    void UseCdkey(const Json& data);

    // ---- leaderboard (QKModuleDemoRank.cpp) ----
    void InitRankInfo(const std::string& rankId);
    void GetRankInfo(const Json& data);
    void GetUserNumInRank(const Json& data);
    void ReportUserInfoInRank(const Json& data);
    void UpdateRankUserData(const Json& data);
    void ModifyScoreByArray(const Json& data);
    void GetUserInfoByIdInRank(const Json& data);
    void GetUserInfoByIdListInRank(const Json& data);
    void GetUserInfoListByRankId(const Json& data);
    // uid -> a copy of the user's data with "uid", "score" and "rank"; an empty object
    // for a uid the rank does not hold. The stored entries are not changed.
    Json GetUserInfoByIdListTool(const std::string& rankId, const std::vector<std::string>& uids) const;
    // Position text ("1", ...) -> a copy of that user's data with "uid", "score", "rank".
    Json GetUserInfoListByRangeTool(const std::string& rankId, const std::vector<std::string>& rangeIds) const;
    // Each comparison and swap of the rank sort logged (debug builds only; off by default).
    static inline bool logRankSort = false;

    // ---- storage back end (QKModuleDemoStorage.cpp) ----
    std::optional<std::string> hook_getStorage(const std::string& key) override;
    void hook_setStorage(const std::string& key, const std::string& data) override;
    void hook_readFile(const std::string& file, const TextAction& action) override;
    void hook_readFile(const std::string& file, const BytesAction& action) override;
    void hook_writeFile(const std::string& file, const std::string& data) override;
    void hook_writeFile(const std::string& file, const Tools::Bytes& data) override;
    void hook_deleteFile(const std::string& file) override;
    std::optional<std::string> hook_readFileSync(const std::string& file) override;
    std::optional<Tools::Bytes> hook_readFileByteSync(const std::string& file) override;
    bool hook_clearData() override;

    static inline const std::string CLEAR_TITLE = "提示";
    static inline const std::string CLEAR_CONTENT = "数据已清除，点击确定退出应用，请重新打开";
    static inline const std::string CLEAR_BUTTON = "确定";

protected:
    void OnInitModule() override;

private:
    void applySimulatedCop();
    void addListener();
    void listen(const std::string& cmd, int priority, void (*run)(QKModuleDemo&, const Json&));
    std::vector<Event::QKEvent::CallBackPtr> listeners_;
};

} // namespace QKSDK::Modules::QKModuleDemo
