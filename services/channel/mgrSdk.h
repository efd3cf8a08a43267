// mgrSdk: the game's facade for the channel SDK's services other than ads: the channel
// information that gates start-up, the remote configuration applied onto db::cop_db,
// screen-recording and video sharing, the desktop shortcut, sharing, jumps to promoted
// games and their rewards, redeem codes, vibration, the official account, the platform
// ranking, favourites, the launch reward, payment and leaving the game.
//
//   Main->addComponent<mgrSdk>();   // registers the reply handlers once per process
//   mgrSdk::getBaseChannelInfo();
//   mgrSdk::setVersion();           // the channel answers with the channel information
//   ... until mgrSdk::isChnResult
//   mgrSdk::startAllLaterMsg();     // when the splash scene is entered
//
// Each service is one command through SdkBridge::sendToSdk; each reply handler updates
// state and announces the outcome on the game's message bus. All state is static and
// main-thread only.
//
// Replies that grant value (a redeem code, a promoted game's reward, a payment) are only
// honoured while they answer a request this run made and has not yet seen answered;
// unsolicited or repeated ones are logged and dropped. Granted items must exist in
// item_db with an amount from 1 to kMaxGrantCount; other entries are skipped and logged.
#pragma once
#include "platform/kestle/Component.h"
#include "platform/kestle/Json.h"
#include "services/sdk/SdkStruct.h"

#include <any>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

class mgrSdk : public kestle::Behaviour {
public:
    struct LaterMsg {
        std::string msgId;
        std::any data;
    };

    static constexpr const char* RECORD_INSTALL_SHORTCUT = "RECORD_INSTALL_SHORTCUT";
    static constexpr const char* GAME_INDEX = "zeph903";
    // The most of one item a single grant from the channel may add.
    static constexpr int32_t kMaxGrantCount = 1000000;

    // ---- state ----
    static inline bool isChnResult = false;
    static inline std::optional<SdkStruct::R_getBaseChannelInfoResult> baseChannelInfo;
    static inline std::string uuid;
    static inline std::string h5_channel;
    static inline kestle::Json COP_INFO; // null until the first remote configuration
    static inline std::optional<std::vector<LaterMsg>> laterMsgList = std::vector<LaterMsg>{};
    static inline bool bExitPanelPoped = false;
    static inline bool bLaunchRewardEnter = false;

    // Registers the reply handlers (once per process; later instances change nothing).
    void onCreated() override;

    // ---- start-up and configuration ----
    static void getBaseChannelInfo();
    static void setVersion();
    static void startAllLaterMsg();
    // Applies a remote configuration text onto db::cop_db, rebuilds the ad tables and
    // sends "SDK_COP_CHANGED".
    static void hotfixCop_V6(const std::string& jsonStr);

    // ---- services ----
    static void recordGameVideo(const std::string& action, float durationTime);
    static void shareVideo(const std::string& userData, const std::string& videoTag);
    static void installShortcut(const std::string& userData);
    static void getShortcutState(const std::string& userData);
    static bool isInstallShortcut();
    static void openAdvancedSetting();
    static void exitGame();
    static void thirdExitGame();
    static void share(const std::string& userData);
    static bool canShare();
    static void queryShare();
    static bool canRewardJumpOtherGame();
    static void openJump(const std::string& type, int32_t count);
    static void jumpOtherGame(const std::string& gameIndex, const std::string& type, const std::string& userData);
    static void vibrate(const std::string& type, const std::string& intensity = "light", kestle::Json userData = nullptr);
    static void openMoreWonderful();
    static void sendCDK(const std::string& cdkStr);
    static void openPay(const std::string& payId, const std::string& userData);
    static void followOfficialAccount(const std::string& userData);
    static void getFollowOfficialAccountStateResult(const std::string& userData);
    static void setHeadlineIMRankData(const std::string& value, int32_t dataType, int32_t priority,
                                      const std::string& userData);
    static void getHeadlineIMRankData(const std::string& rankType, const std::string& suffix,
                                      const std::string& rankTitle, const std::string& relationType,
                                      int32_t dataType, const std::string& userData);
    static void AddGameToMyFavorite(const std::string& content, int32_t typeId, const std::string& userData);
    static void navigateLaunchRewardScene();

    // ---- reply handlers ----
    static void onChannelInfoResult_V6(const SdkStruct::R_channelInfoResult& data);
    static void onBaseChannelInfoResult_V6(const SdkStruct::R_getBaseChannelInfoResult& data);
    static void onCopInfoResult(const SdkStruct::R_copInfoResult& data);
    static void onRecorderGameVideoResult(const SdkStruct::R_recorderGameVideoResult& data);
    static void onShareGameVideoResult(const SdkStruct::R_shareGameVideoResult& data);
    static void onInstallShortcutResult(const SdkStruct::R_installShortcutResult& data);
    static void onGetShortcutStateResult(const SdkStruct::R_getShortcutStateResult& data);
    static void onShareResult(const SdkStruct::R_shareResult& data);
    static void onQueryShareResultResult(const SdkStruct::R_QueryShareResult& data);
    static void onOpenJumpResult(const SdkStruct::R_openJumpGame& data);
    static void onJumpOtherGameResult(const SdkStruct::R_jumpOtherGameNormal& data);
    static void onJumpOtherGameRewardResult(const SdkStruct::R_jumpOtherGameReward& data);
    static void onUseCDKResult(const kestle::Json& data);
    static void onPayGoodsResult(const SdkStruct::R_openPay& data);
    static void onBeforePayResult(const SdkStruct::R_PrePayResult& data);
    static void onFollowOfficialAccountResult(const SdkStruct::R_FollowOfficialAccount& data);
    static void onGetFollowOfficialAccountStateResult(const SdkStruct::R_GetFollowOfficialAccountState& data);
    static void onSetHeadlineIMRankDataResult(const SdkStruct::R_SetHeadlineIMRankDataResult& data);
    static void onGetHeadlineIMRankDataResult(const SdkStruct::R_GetHeadlineIMRankDataResult& data);
    static void onAddGameToMyFavoriteResult(const SdkStruct::R_AddGameToMyFavoriteResult& data);
    static void onLaunchRewardResult(const SdkStruct::R_LaunchRewardResult& data);

    // Requests still waiting for the reply that may grant value (tests read them).
    static int pendingCdkRequests();
    static size_t pendingJumpRewards();
    static size_t pendingPayments();

    // Tests: every static back to its start value.
    static void resetStatics();
};

// The payload of "SDK_GET_SHORTCUT_STATE_SUC".
struct ShortcutState {
    bool bHasPrompt = false;
};
