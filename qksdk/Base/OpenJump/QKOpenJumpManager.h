// QKOpenJumpManager: jumps to other games (cross-promotion) inside the in-process SDK.
// A channel module builds one with the key of its jump list in the SDK configuration,
// its storage keys and its QKOpenJumpAction; the manager then answers, on the SDK bus:
//
//   "/c/openJump"       {type, count, userData} -> "/c/openJumpResult" with the games to
//                       show (`type` "single": one game drawn among the first
//                       "i_sdk_jump_single_random_length" entries);
//   "/c/jumpOtherGame"  {gameIndex, type, userData} -> DoJump, "/c/jumpOtherGameResult";
//   "/sdk/onGameResume" settles the last jump: it counts when the player stayed away
//                       longer than `rewardTime`; a "reward" jump is answered on
//                       "/c/jumpOtherGameRewardResult" and pays once per game (every
//                       counted jump when `rewardType` is 1).
//
//   auto jumps = std::make_unique<QKOpenJumpManager>("o_my_jump_list", "my_jump_record",
//                                                    "mychannel", 30000, 0, action, "my_v7_record");
//
// Jump list (SDK configuration, an array): {"index", "urls": [picture per icon variant],
// "appName", "desc", "rewards", "id", "path"}; entries without "urls" are not offered.
// Record (storage, JSON text under `recordKey`): {"jumpResourceIndex", "lastJumpRecord":
// {gameIndex, jumpTime (ms since 1970 UTC), type, rewards} or {}, "jumpGameReceivedFlags":
// {index: true}}. The record is written before the game hears of a jump or a reward, so
// a stop in between can neither lose a pending jump nor pay a reward twice.
//
// Main thread only. Listeners end with the object; DoJump answers that arrive after it
// are dropped.
#pragma once
#include "qksdk/Base/OpenJump/QKOpenJumpAction.h"
#include "qksdk/Event/QKEvent.h"
#include "qksdk/Event/QKEventSubscription.h"

#include "platform/kestle/Json.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace QKSDK::Base::OpenJump {

class QKOpenJumpManager {
public:
    using Json = nlohmann::ordered_json;

    static inline const std::string TAG = "Base/OpenJump/QKOpenJumpManager";
    static inline const std::string RESOURCE_MODE_KEY = "i_sdk_jump_game_resource_mode";
    static inline const std::string SINGLE_RANDOM_LENGTH_KEY = "i_sdk_jump_single_random_length";
    static inline const std::string PROJECT_ID_KEY = "s_prj_id";
    // An unreadable record is kept under its key + this before it is replaced.
    static inline const std::string UNREADABLE_SUFFIX = "_unreadable";

    static inline const std::string TYPE_SINGLE = "single";
    static inline const std::string TYPE_REWARD = "reward";
    static inline const std::string MSG_NO_JUMP_LIST = "isSupportJumpList=false";
    static inline const std::string MSG_LIST_OK = "获取成功";
    static inline const std::string MSG_NOT_FOUND = "目标游戏未找到";
    static inline const std::string MSG_NO_ACTION = "渠道模块未支持";
    static inline const std::string MSG_JUMP_OK = "跳转其他游戏成功";
    static inline const std::string MSG_JUMP_FAIL = "跳转其他游戏失败";
    static inline const std::string MSG_REWARD_OK = "跳转其他游戏成功，并达到发奖条件";
    static inline const std::string MSG_ALREADY_PAID = "该游戏已经发过奖";

    // Statistic event ids (QKStatisManager::ReportJumpGame).
    static inline const std::string STATIS_OPEN_JUMP = "openJump";
    static inline const std::string STATIS_JUMP = "jump";
    static inline const std::string STATIS_JUMP_SUCCESS = "jumpSuccess";
    static inline const std::string STATIS_JUMP_FAIL = "jumpFail";

    // Registers the listeners, moves a record from `v7RecordKey` (when it holds one),
    // loads the record and chooses the icon variant.
    QKOpenJumpManager(std::string configName, std::string recordKey, std::string channelName, int64_t rewardTime,
                      int rewardType, std::shared_ptr<QKOpenJumpAction> jumpAction, std::string v7RecordKey);
    QKOpenJumpManager(std::string configName, std::string recordKey, std::string channelName, int64_t rewardTime,
                      int rewardType, std::shared_ptr<QKOpenJumpAction> jumpAction);
    QKOpenJumpManager(const QKOpenJumpManager&) = delete;
    QKOpenJumpManager& operator=(const QKOpenJumpManager&) = delete;
    ~QKOpenJumpManager() = default;

    // Draws the player's icon variant when none is chosen and the jump list exists.
    void InitUserJumpGameInfo();

    // A jump made at `jumpTime` and settled at `now` (ms) counts when the player was away
    // longer than `rewardTime`. A wall clock now behind the jump measured nothing.
    static bool JumpCounts(int64_t now, int64_t jumpTime, int64_t rewardTime);

    const std::string& channelName() const { return channelName_; }
    void channelName(std::string name) { channelName_ = std::move(name); }
    int jumpResourceIndex() const { return jumpResourceIndex_; }
    const std::optional<Json>& lastJumpRecord() const { return lastJumpRecord_; }
    const Json& jumpGameReceivedFlags() const { return jumpGameReceivedFlags_; }

private:
    void OnCmdOpenJump(Event::QKEvent& e);
    void OnCmdJumpOtherGame(Event::QKEvent& e);
    void OnCmdSdkOnGameResume(Event::QKEvent& e);
    void jumpSucceeded(const std::string& gameIndex, const std::string& type, const std::string& userData,
                       const Json& rewards);
    void jumpFailed(const std::string& type, const std::string& gameIndex, const std::string& userData,
                    const std::string& msg);

    void MoveOldRecord();
    void LoadRecord();
    void SaveRecord();

    // The configured jump list, or none when missing (or not an array, logged).
    std::optional<Json> jumpList() const;
    Json offeredList(const std::optional<Json>& list) const;
    int variantInUse() const;
    bool receivedFlag(const std::string& gameIndex) const;
    void report(const std::string& eventId, const std::string& type, const std::string& gameIndex) const;

    std::string configName_;
    std::string recordKey_;
    std::string v7RecordKey_;
    std::string channelName_;
    int64_t rewardTime_ = 0;
    int rewardType_ = 0;
    std::shared_ptr<QKOpenJumpAction> jumpAction_;
    int jumpResourceIndex_ = -1;
    std::optional<Json> lastJumpRecord_;
    Json jumpGameReceivedFlags_ = Json::object();

    Event::QKEventSubscription subscription_;
    // DoJump answers hold this weakly and are dropped once the manager is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace QKSDK::Base::OpenJump
