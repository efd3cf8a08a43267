// mgrInviteReward: the number of successful invitations the channel last reported, and
// which invitation rewards (rows of db::invite_reward_db) have been collected.
//
//   if (mgrInviteReward::getInvitedSucCount() >= row->inviteCount)   // the caller decides
//       mgrInviteReward::receiveReward(inviteId);                     // grants once
//
// The channel's share query answer arrives as "SDK_QUERY_SHARE_RESULT" (at the next
// pump) with an SdkStruct::R_QueryShareResult; the `result` of a successful answer
// (code 1) replaces the stored count, which may therefore go down; a failed one changes
// nothing. State is static and saved under "mgrInviteReward".
#pragma once
#include "progress/OrderedDict.h"

#include "framework/event/IEventListener.h"
#include "platform/kestle/Component.h"
#include "services/sdk/SdkStruct.h"

#include <cstdint>
#include <optional>
#include <string>

class mgrInviteReward : public kestle::Behaviour, public IEventListener {
public:
    using RewardDict = progress::OrderedDict<std::string, bool>;

    struct SaveInfo {
        int32_t tmpRecordId = 0; // kept in the format, always 0
        int32_t invitedSucCount = 0;
        std::optional<RewardDict> rewardDict; // reward id (decimal text) -> collected
        bool operator==(const SaveInfo&) const = default;
    };

    static constexpr const char* SAVE_KEY = "mgrInviteReward";

    static SaveInfo currSaveInfo;

    bool isListenerValid() override { return !isDestroyed(); }
    // Loads the record, then listens for the share query's answers.
    void onBegin() override;

    static void loadRecord();
    static void saveRecord();

    static int getInvitedSucCount() { return currSaveInfo.invitedSucCount; }
    static void addInvitedSucCount(int delta);
    static bool isReceivedReward(int inviteId);
    // Grants the reward of the row once: false when it was collected already or the id
    // has no row (nothing changes then).
    static bool receiveReward(int inviteId);
    static void onMsgSdkQueryShareResult(const SdkStruct::R_QueryShareResult& data);

    static std::string toJsonText(const SaveInfo& info);
    static SaveInfo fromJsonText(const std::string& text);

    // Tests: the state of a fresh process.
    static void reset() { currSaveInfo = SaveInfo{}; }
};
