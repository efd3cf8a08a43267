// QKCmd: the command vocabulary between the game and the SDK.
//
// Requests and notices are CMD_<COMMAND>; replies RECMD_<COMMAND>_RESULT (a few reply
// names keep the CMD_ prefix). A request is "/c/" + the command in lower camel case,
// an SDK-internal notice "/sdk/" + a name, and a reply, as a rule, the request + "Result".
// Reach it as QKConstant::QKCmd.
#pragma once
#include <string>

namespace QKSDK::Base {

// Pure vocabulary: no state and no logic. Listeners and senders meet by the text, so it must match
// to the letter, including case, and changing one changes the contract with the game. The
// identifier is free to differ from the text and sometimes does. As C++17 inline statics the
// constants are single objects shared by the whole program and need no .cpp file.
struct QKCmd {
    // ---- requests ----
    static inline const std::string CMD_GETBASECHANNELINFO = "/c/getBaseChannelInfo";
    // The text is "setVersion"; it cannot be derived from the identifier.
    static inline const std::string CMD_SERVERSION = "/c/setVersion";
    static inline const std::string CMD_EXITGAME = "/c/exitGame";
    static inline const std::string CMD_USE_CDKEY = "/c/useCdkey";
    // Besides its own "/c/openAdvResult", the advert replies below include separate texts for
    // reward, click and close, so one request can be matched with more than one reply name.
    static inline const std::string CMD_OPEN_ADV = "/c/openAdv";
    static inline const std::string CMD_CLOSE_ADV = "/c/closeAdv";
    static inline const std::string CMD_CLOSE_NATIVE_ADV = "/c/closeNativeAdv";
    static inline const std::string CMD_CLICK_NATIVE_ADV = "/c/clickNativeAdv";
    // An exception to the naming rule: the reply constant is RECMD_OPENPAY_RESULT, but its text is
    // "/c/payResult", without "open".
    static inline const std::string CMD_OPEN_PAY = "/c/openPay";
    static inline const std::string CMD_POST_TALLISOR = "/c/postTallisor";
    static inline const std::string CMD_GET_ADV_STATE = "/c/getAdvState";
    static inline const std::string CMD_RECORDER_GAME_VIDEO = "/c/recorderGameVideo";
    // Two share replies exist below, "/c/openShareResult" and "/c/shareResult"; they are different
    // texts, and a listener on one does not hear the other.
    static inline const std::string CMD_OPEN_SHARE = "/c/openShare";
    // Its reply, CMD_QUERY_SHARE_RESULT, is one of those with the CMD_ prefix.
    static inline const std::string CMD_QUERY_SHARE = "/c/queryShare";
    static inline const std::string CMD_SHARE_GAME_VIDEO = "/c/shareGameVideo";
    static inline const std::string CMD_USER_LOGIN = "/c/userLogin";
    static inline const std::string CMD_USER_IS_LOGIN = "/c/userIsLogin";
    static inline const std::string CMD_GET_USER_INFO_MSG = "/c/getUserInfoMsg";
    static inline const std::string CMD_PHONE_VIBRATE = "/c/phoneVibrate";
    static inline const std::string CMD_FOLLOW_OFFICIAL_ACCOUNT = "/c/followOfficialAccount";
    static inline const std::string CMD_GET_FOLLOW_OFFICIAL_ACCOUNT_STATE = "/c/getFollowOfficialAccountState";
    // Answered under RECMD_GET_INSTALLSHORTCUT_STATE_RESULT: the identifier has an extra INSTALL,
    // while the text follows the rule.
    static inline const std::string CMD_GET_SHORTCUT_STATE = "/c/getShortcutState";
    static inline const std::string CMD_INSTALL_SHORTCUT = "/c/installShortcut";
    // Same text as CMD_GET_USER_CLOUD_STORAGE below, and the next line the same as
    // CMD_SET_USER_CLOUD_STORAGE. Each pair is one command under two names, so a listener
    // registered under both would be registered twice for the same text.
    static inline const std::string CMD_GET_CLOUD_STORAGE = "/c/getUserCloudStorage";
    static inline const std::string CMD_SET_CLOUD_STORAGE = "/c/setUserCloudStorage";
    static inline const std::string CMD_CHECK_TIME_CHANGE = "/c/checkTimeChange";
    static inline const std::string CMD_SHOW_PRIVACY = "/c/showPrivacy";
    static inline const std::string CMD_OPEN_ADVANCED_SETTING = "/c/openAdvancedSetting";
    static inline const std::string CMD_CONTENT_SECURITY_CHECK = "/c/contentSecurityCheck";
    // A "/c/" text in spite of the SDK_ in its identifier, so it belongs with the requests and not
    // with the notices.
    static inline const std::string CMD_SDK_SECURITY_CHECK_STATUS = "/c/securityCheckStatus";
    // "IM" is in capitals inside the text, here and in the set request and both replies; "Im"
    // would be another command.
    static inline const std::string CMD_GET_HEADLINE_IMRANK_DATA = "/c/getHeadlineIMRankData";
    static inline const std::string CMD_SET_HEADLINE_IMRANK_DATA = "/c/setHeadlineIMRankData";
    static inline const std::string CMD_SET_USER_CLOUD_STORAGE = "/c/setUserCloudStorage";
    static inline const std::string CMD_GET_USER_CLOUD_STORAGE = "/c/getUserCloudStorage";
    // The texts of the rank list commands do not contain "ranklist", so search for the identifiers
    // to find them all. Their replies form a block below in the same order, all with the CMD_
    // prefix.
    static inline const std::string CMD_RANKLIST_GET_USER_NUM = "/c/getUserNumInRank";
    static inline const std::string CMD_RANKLIST_GET_USER_INFO_BY_ID = "/c/getUserInfoByIdInRank";
    static inline const std::string CMD_RANKLIST_GET_USER_INFO_BY_IDLIST = "/c/getUserInfoByIdListInRank";
    // Easily confused with the line before: BY_IDLIST is "getUserInfoByIdListInRank", BY_LIST is
    // "getUserInfoListByRankId".
    static inline const std::string CMD_RANKLIST_GET_USER_INFO_BY_LIST = "/c/getUserInfoListByRankId";
    static inline const std::string CMD_RANKLIST_REPORT_USER_INFO = "/c/reportUserInfoInRank";
    static inline const std::string CMD_RANKLIST_MODIFY_SCORE_BY_ARRAY = "/c/modifyScoreByArray";
    static inline const std::string CMD_RANKLIST_GET_RANK_INFO = "/c/getRankInfo";
    static inline const std::string CMD_RANKLIST_UPDATE_RANK_USER_DATA = "/c/updateRankUserData";
    // QKOpenJumpManager listens to this command and the next one, and sends the matching RECMD_
    // replies.
    static inline const std::string CMD_OPEN_JUMP = "/c/openJump";
    static inline const std::string CMD_JUMP_OTHER_GAME = "/c/jumpOtherGame";
    static inline const std::string CMD_REPORT_EVENT_TO_THIRD = "/c/reportEventToThird";
    static inline const std::string CMD_SHOW_LAUNCH_REWARD_ICON = "/c/showLaunchRewardIcon";
    static inline const std::string CMD_HIDE_LAUNCH_REWARD_ICON = "/c/hideLaunchRewardIcon";
    static inline const std::string CMD_NAVIGATE_LAUNCH_REWARD_SCENE = "/c/navigateLaunchRewardScene";
    // Ends in "Result" and yet stands among the requests with a CMD_ prefix, so neither the ending
    // nor the prefix alone tells a reply from a request.
    static inline const std::string CMD_LAUNCH_REWARD_RESULT = "/c/launchRewardResult";

    // ---- SDK notices ----
    static inline const std::string CMD_SDK_ON_GAME_START = "/sdk/onGameStart";
    static inline const std::string CMD_SDK_ON_GAME_PAUSE = "/sdk/onGamePause";
    // QKOpenJumpManager settles a pending jump on this notice, so each one sent can end a jump: a
    // resume sent too early settles it as failed.
    static inline const std::string CMD_SDK_ON_GAME_RESUME = "/sdk/onGameResume";
    // This notice and the next are written with underscores, unlike the camel case of the other
    // "/sdk/" texts.
    static inline const std::string CMD_SDK_COP_WILL_CHANGE = "/sdk/cop_will_change";
    // The SDK record of QKChannelInfo is refilled on this text, so it has to be sent after the new
    // configuration can be read, not before.
    static inline const std::string CMD_SDK_COP_DID_CHANGE = "/sdk/cop_did_change";
    static inline const std::string CMD_SDK_COMMONEVENT_ID_POST = "/sdk/commonEventIdPost";
    static inline const std::string CMD_SDK_LEVELCOMPLETEEVENT_ID_POST = "/sdk/levelCompleteEventIdPost";
    // The "headline" pair here and the "weixin" pair below have the same two events, video advert
    // and payment, under separate texts; a listener for both platforms needs all four.
    static inline const std::string CMD_HEADLINE_BUYQUANTITY_PLAY_VIDEOAD = "/sdk/headlineBuyQuantityPlayVideoAd";
    static inline const std::string CMD_HEADLINE_BUYQUANTITY_PAY_SUCCESS = "/sdk/headlineBuyQuantityPaySuccess";
    static inline const std::string CMD_ADV_OBJECT_REPORT_MESSAGE = "/sdk/advObjectReportMessage";
    static inline const std::string CMD_WEIXIN_BUYQUANTITY_PLAY_VIDEOAD = "/sdk/weixinBuyQuantityPlayVideoAd";
    static inline const std::string CMD_WEIXIN_BUYQUANTITY_PAY_SUCCESS = "/sdk/weixinBuyQuantityPaySuccess";
    static inline const std::string CMD_HEADLINE_INITED = "/sdk/headlineInited";
    // Differs from the line above by "check" only: two separate texts, not a request and its
    // "Result".
    static inline const std::string CMD_CHECK_HEADLINE_INITED = "/sdk/checkHeadlineInited";
    static inline const std::string CMD_CHECK_LAUNCH_REWARD = "/sdk/checkLaunchReward";

    // ---- replies ----
    static inline const std::string RECMD_SHOW_LAUNCH_REWARD_ICON_RESULT = "/c/showLaunchRewardIconResult";
    static inline const std::string RECMD_HIDE_LAUNCH_REWARD_ICON_RESULT = "/c/hideLaunchRewardIconResult";
    static inline const std::string RECMD_GETBASECHANNELINFO_RESULT = "/c/getBaseChannelInfoResult";
    // This text and "/c/copInfoResult" have no request of the same stem in this struct, so do not
    // look for one by removing "Result".
    static inline const std::string RECMD_CHANNELINFO_RESULT = "/c/channelInfoResult";
    static inline const std::string RECMD_COPINFO_RESULT = "/c/copInfoResult";
    static inline const std::string RECMD_OPENADV_RESULT = "/c/openAdvResult";
    // Listen for "/c/payResult"; "/c/openPayResult" is not a text of this vocabulary.
    static inline const std::string RECMD_OPENPAY_RESULT = "/c/payResult";
    static inline const std::string RECMD_RECORDERGAMEVIDEO_RESULT = "/c/recorderGameVideoResult";
    static inline const std::string RECMD_OPEN_SHARE_RESULT = "/c/openShareResult";
    // Use the identifier as it is spelled; the text is the regular "/c/shareGameVideoResult".
    static inline const std::string RECMD_SAHREGAMEVIDEO_RESULT = "/c/shareGameVideoResult";
    static inline const std::string RECMD_REWARDADV_RESULT = "/c/rewardAdvResult";
    static inline const std::string RECMD_CLICKADV_RESULT = "/c/clickAdvResult";
    static inline const std::string RECMD_CLOSEADV_RESULT = "/c/closeAdvResult";
    // Native adverts have their own open, close and click replies, apart from those of the other
    // adverts, although no separate open request is listed above.
    static inline const std::string RECMD_OPENNATIVEADV_RESULT = "/c/openNativeAdvResult";
    static inline const std::string RECMD_CLOSENATIVEADV_RESULT = "/c/closeNativeAdvResult";
    static inline const std::string RECMD_CLICKNATIVEADV_RESULT = "/c/clickNativeAdvResult";
    static inline const std::string RECMD_CLOSEALLADVBYTYPE_RESULT = "/c/closeAllAdvByTypeResult";
    static inline const std::string RECMD_SHARE_RESULT = "/c/shareResult";
    static inline const std::string RECMD_USERLOGIN_RESULT = "/c/userLoginResult";
    static inline const std::string RECMD_USERISLOGIN_RESULT = "/c/userIsLoginResult";
    static inline const std::string RECMD_GET_USER_INFO_MSG_RESULT = "/c/getUserInfoMsgResult";
    static inline const std::string RECMD_FOLLOWOFFICIALACCOUNT_RESULT = "/c/followOfficialAccountResult";
    static inline const std::string RECMD_GETFOLLOWOFFICIALACCOUNTSTATE_RESULT = "/c/getFollowOfficialAccountStateResult";
    static inline const std::string RECMD_GET_INSTALLSHORTCUT_STATE_RESULT = "/c/getShortcutStateResult";
    static inline const std::string RECMD_INSTALLSHORTCUT_RESULT = "/c/installShortcutResult";
    static inline const std::string RECMD_PHONEVIBRATE_RESULT = "/c/phoneVibrateResult";
    static inline const std::string RECMD_POSTTALLISOR_RESULT = "/c/postTallisorResult";
    static inline const std::string RECMD_GETADVSTATE_RESULT = "/c/getAdvStateResult";
    // Same text as RECMD_GET_USER_CLOUD_STORAGE_RESULT, and the next line the same as
    // RECMD_SET_USER_CLOUD_STORAGE_RESULT. If one text of a pair changes, the other must change
    // with it.
    static inline const std::string RECMD_GET_CLOUD_STORAGE_RESULT = "/c/getUserCloudStorageResult";
    static inline const std::string RECMD_SET_CLOUD_STORAGE_RESULT = "/c/setUserCloudStorageResult";
    // The identifier lacks the _RESULT ending; the text has it.
    static inline const std::string RECMD_CHECK_TIME_CHANGE = "/c/checkTimeChangeResult";
    // Has neither a request nor the "Result" ending, so code that recognises replies by that
    // ending would miss it.
    static inline const std::string RECMD_LIFECYCLE = "/c/lifeCycle";
    static inline const std::string RECMD_SHOW_PRIVACY_RESULT = "/c/showPrivacyResult";
    static inline const std::string RECMD_OPEN_ADVANCED_SETTING_RESULT = "/c/openAdvancedSettingResult";
    static inline const std::string RECMD_CONTENT_SECURITY_CHECK_RESULT = "/c/contentSecurityCheckResult";
    static inline const std::string RECMD_CHECK_DEBUG_WHITE_USER_RESULT = "/c/checkDebugWhiteUserResult";
    // From here the CMD_ prefix also marks replies. The request differs only by the missing
    // _RESULT, so picking the wrong one of the two still compiles and listens to the wrong text.
    static inline const std::string CMD_GET_HEADLINE_IMRANK_DATA_RESULT = "/c/getHeadlineIMRankDataResult";
    static inline const std::string CMD_SET_HEADLINE_IMRANK_DATA_RESULT = "/c/setHeadlineIMRankDataResult";
    static inline const std::string RECMD_SET_USER_CLOUD_STORAGE_RESULT = "/c/setUserCloudStorageResult";
    static inline const std::string RECMD_GET_USER_CLOUD_STORAGE_RESULT = "/c/getUserCloudStorageResult";
    static inline const std::string CMD_RANKLIST_GET_USER_NUM_RESULT = "/c/getUserNumInRankResult";
    static inline const std::string CMD_RANKLIST_GET_USER_INFO_BY_ID_RESULT = "/c/getUserInfoByIdInRankResult";
    static inline const std::string CMD_RANKLIST_GET_USER_INFO_BY_IDLIST_RESULT = "/c/getUserInfoByIdListInRankResult";
    static inline const std::string CMD_RANKLIST_GET_USER_INFO_BY_LIST_RESULT = "/c/getUserInfoListByRankIdResult";
    static inline const std::string CMD_RANKLIST_REPORT_USER_INFO_RESULT = "/c/reportUserInfoInRankResult";
    static inline const std::string CMD_RANKLIST_MODIFY_SCORE_BY_ARRAY_RESULT = "/c/modifyScoreByArrayResult";
    static inline const std::string CMD_RANKLIST_GET_RANK_INFO_RESULT = "/c/getRankInfoResult";
    static inline const std::string CMD_RANKLIST_UPDATE_RANK_USER_DATA_RESULT = "/c/updateRankUserDataResult";
    static inline const std::string CMD_QUERY_SHARE_RESULT = "/c/queryShareResult";
    static inline const std::string RECMD_OPEN_JUMP_RESULT = "/c/openJumpResult";
    static inline const std::string RECMD_JUMP_OTHER_GAME_RESULT = "/c/jumpOtherGameResult";
    // A second reply to "/c/jumpOtherGame", sent when the player returns and only for jumps of
    // type "reward". The reply above tells whether the other game was opened, this one whether the
    // reward is due.
    static inline const std::string RECMD_JUMP_OTHER_GAME_REWARD_RESULT = "/c/jumpOtherGameRewardResult";
    static inline const std::string RECMD_REPORT_EVENT_TO_THIRD_RESULT = "/c/reportEventToThirdResult";
};

} // namespace QKSDK::Base
