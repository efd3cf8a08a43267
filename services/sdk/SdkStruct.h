// The records of the SDK command channel: C_<name> for the payload of a command the game
// sends, R_<name> for the payload of a reply. JSON member names are the field names, in
// declaration order, so these records are the channel's wire format (see SdkRecord.h for
// the writing and strict reading rules).
//
//   SdkBridge::sendToSdk("/c/openShare", SdkStruct::C_openShare{.userData = "share_main"});
//   SdkBridge::registerCmd<SdkStruct::R_shareResult>("/c/shareResult", onShareResult);
#pragma once
#include "services/sdk/SdkRecord.h"

#include <optional>
#include <string>
#include <vector>

namespace SdkStruct {

using TextList = std::vector<std::string>;
// Reward pairs [item id, amount].
using IntLists = std::vector<std::vector<int>>;

// ---- requests ---------------------------------------------------------------------

// userData: the JSON text of an AdvUserData; multitonRewardMsg: reward amounts (texts)
// offered for watching several ads in a row, null when the caller gives none.
SDK_RECORD(C_openAdv, (Text, advId), (Text, userData), (Text, tag), (std::optional<TextList>, multitonRewardMsg))
SDK_RECORD(C_closeAdv, (Text, advId), (Text, userData))
// closeType: 1 closed by the player, 0 by the game.
SDK_RECORD(C_closeNativeAdv, (Text, advId), (int, closeType), (Text, userData))
SDK_RECORD(C_clickNativeAdv, (Text, advId), (Text, userData), (Text, tag))
// action: "start" or "stop" (RecordVideoAction); durationTime: the limit in seconds.
SDK_RECORD(C_recorderGameVideo, (Text, action), (float, durationTime))
SDK_RECORD(C_shareGameVideo, (Text, userData), (Text, videoTag))
// Also the payload of "/c/getShortcutState".
SDK_RECORD(C_installShortcut, (Text, userData))
// The game sets only userData; the other four go as null.
SDK_RECORD(C_openShare, (Text, title), (Text, content), (Text, imagePath), (Text, url), (Text, userData))
SDK_RECORD(C_openJumpGame, (Text, gameIndex), (Text, type), (int, count))
SDK_RECORD(C_jumpOtherGame, (Text, gameIndex), (Text, type), (Text, userData))
// userId: the channel's user id; channelId: always "0". Neither the id nor the code may
// be logged in the clear (SdkLogMask).
SDK_RECORD(C_useCdkey, (Text, userId), (Text, cdkStr), (Text, channelId))
SDK_RECORD(C_vibrate, (Text, type), (Text, intensity), (Any, userData))
SDK_RECORD(C_openPay, (Text, payId), (Text, userData))
SDK_RECORD(C_FollowOfficialAccount, (Text, userData))
SDK_RECORD(C_GetFollowOfficialAccountState, (Text, userData))
SDK_RECORD(C_SetHeadlineIMRankData, (int, dataType), (Text, value), (int, priority), (Text, userData))
SDK_RECORD(C_GetHeadlineIMRankData, (Text, rankType), (int, dataType), (Text, relationType), (Text, suffix),
           (Text, rankTitle), (Text, userData))
SDK_RECORD(C_AddGameToMyFavorite, (int, typeId), (Text, content), (Text, userData))
SDK_RECORD(C_NavigateLaunchRewardScene, (Text, userData))

// ---- replies ----------------------------------------------------------------------

// One promoted game: index (sent back as gameIndex), picture, reward already received,
// reward pairs.
SDK_RECORD(JumpInfoData, (Text, index), (Text, url), (bool, bReceived), (IntLists, rewards))

// The channel's capabilities. uuid is the player's user id at the channel; copInfo the
// remote configuration, a JSON object written as text.
SDK_RECORD(R_channelInfoResult, (bool, isAbout), (bool, isThirdExit), (bool, isShareEnabled), (bool, isPayEnabled),
           (bool, isQKMoreGame), (bool, isUseSdkRank), (bool, isWebView), (bool, isShowUrlAdIcon),
           (bool, isSupportRecordShare), (bool, isSupportInstallShortcut), (bool, isSupportFindMinigames),
           (bool, isSupportRecommendationBtn), (bool, is4399Watermark), (bool, isJumpLeisureEnabled),
           (bool, isSupportFollowOfficialAccount), (bool, isSupportFavoriteGuide), (bool, isShowAgeLevelInfo),
           (bool, isSupportVibrate), (bool, isSupportHeadlineImRank), (bool, isSupportLaunchReward),
           (Text, ageLevelInfo), (Text, appName), (Text, findMinigamesImageUrl), (Text, uuid), (Text, copInfo),
           (std::vector<JumpInfoData>, jumpInfo))
SDK_RECORD(R_getBaseChannelInfoResult, (Text, gameName), (Text, gameLanguage), (Text, channelName), (Text, appName),
           (bool, isShowLicenceInfo), (Text, licenceInfo), (bool, isShowAgeLevelInfo), (Text, ageLevelInfo),
           (bool, isStartGameByTouch))
SDK_RECORD(R_copInfoResult, (Text, copInfo))
// code: 1 shown and completed, 0 failed, anything else only logged.
SDK_RECORD(R_openAdvResult, (int, code), (Text, userData), (Text, msg), (Text, advId), (int, actualShowCount))
SDK_RECORD(NativeData, (Text, url), (Text, desc), (Text, title), (Text, targetTitle), (Text, adSource))
// nativeData: null when the channel sent no content.
SDK_RECORD(R_openNativeAdvResult, (int, code), (Text, userData), (Text, msg), (std::optional<NativeData>, nativeData))
SDK_RECORD_EMPTY(R_clickNativeAdvResult)
SDK_RECORD(R_clickAdvResult, (int, code), (Text, userData))
SDK_RECORD(R_recorderGameVideoResult, (int, code))
SDK_RECORD(R_shareGameVideoResult, (int, code), (Text, msg), (Text, userData))
// code 1 or 2: installed.
SDK_RECORD(R_installShortcutResult, (Text, userData), (Text, msg), (int, code))
// state 1: the channel supports installing a shortcut.
SDK_RECORD(R_getShortcutStateResult, (int, code), (int, state), (bool, bHasPrompt), (Text, userData))
SDK_RECORD(R_shareResult, (int, code), (Text, msg), (Text, userData))
// result: how many players joined through the player's invitations.
SDK_RECORD(R_QueryShareResult, (int, code), (int, result), (Text, msg))
SDK_RECORD(R_openJumpGame, (int, code), (std::vector<JumpInfoData>, jumpInfo), (Text, type), (Text, msg))
SDK_RECORD(R_jumpOtherGameNormal, (int, code), (Any, userData), (Text, msg))
SDK_RECORD(R_jumpOtherGameReward, (int, code), (Any, userData), (IntLists, rewards), (Text, msg))
SDK_RECORD(R_openPay, (int, code), (Text, msg), (Text, userData), (Text, payId))
// A payment result the channel sends without a request.
SDK_RECORD(R_PrePayResult, (int, code), (Text, userData), (Text, msg), (Text, payId))
SDK_RECORD(R_FollowOfficialAccount, (int, code), (Text, userData), (Text, msg))
// state "1": the player follows the official account.
SDK_RECORD(R_GetFollowOfficialAccountState, (int, code), (Text, userData), (Text, state), (Text, msg))
SDK_RECORD(R_SetHeadlineIMRankDataResult, (int, code), (Text, userData), (Text, msg))
SDK_RECORD(R_GetHeadlineIMRankDataResult, (int, code), (Text, userData), (Text, msg))
SDK_RECORD(R_AddGameToMyFavoriteResult, (int, code), (Text, userData), (Text, msg))
SDK_RECORD(R_LaunchRewardResult, (int, code), (Text, userData))

} // namespace SdkStruct
