// Internals of the channel services shared by their two source files: the requests
// still waiting for a reply that grants value, the checked grant of one item, and the
// tolerant first read of the channel information.
//
// Value-granting replies are honoured only as answers: sendCDK, jumpOtherGame and
// openPay each note a request here, and the reply takes it away. A reply that finds no
// matching request (never asked, or already answered) is logged and ignored.
#pragma once
#include "platform/kestle/Json.h"
#include "services/sdk/SdkStruct.h"

#include <cstdint>
#include <optional>
#include <string>

namespace channel_pending {

// How many requests of one kind may wait at once; the oldest is forgotten beyond it.
constexpr size_t kMaxWaiting = 32;

// The text of a reply field that may be a text, a null text or any JSON value.
inline const std::string& text(const SdkStruct::Text& t) { return t.str(); }
// A JSON string's content, "" for null, the JSON text of anything else.
std::string text(const kestle::Json& v);

// Redeem codes: one waiting request per code sent.
void expectCdk();
bool takeCdk();
int waitingCdk();

// Promoted-game rewards: keyed by the request's user data.
void expectJumpReward(const std::string& userData);
bool takeJumpReward(const std::string& userData);
size_t waitingJumpRewards();

// Payments: keyed by the product id.
void expectPayment(const std::string& payId);
bool takePayment(const std::string& payId);
size_t waitingPayments();

// Adds `count` of `itemId` to the bag with `reason` when the item exists in item_db and
// 1 <= count <= mgrSdk::kMaxGrantCount; otherwise logs why (naming `what`) and adds
// nothing. True when granted.
bool grantItem(const std::string& itemId, int64_t count, int reason, const std::string& what);

// "/c/channelInfoResult" arrives here as a document: a copInfo that is not a text is
// logged and dropped (the built-in remote defaults stay), then the record is read
// strictly and handed to mgrSdk::onChannelInfoResult_V6.
void onChannelInfoDocument(const kestle::Json& data);

void reset();

} // namespace channel_pending
