// The channel services that grant value: redeem codes, promoted-game rewards and
// payments, with the book of requests still waiting for their answer (see
// ChannelPending.h).
#include "services/ProgressHooks.h"
#include "services/channel/ChannelAlert.h"
#include "services/channel/ItemInfo.h"
#include "services/channel/ChannelPending.h"
#include "services/channel/mgrSdk.h"
#include "services/sdk/SdkBridge.h"

#include "framework/config/db.h"
#include "framework/const/ITEM_CHANGE_REASON.h"
#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/view/Director.h"
#include "platform/kestle/Log.h"
#include "services/sdk/SdkLogMask.h"

#include <algorithm>
#include <deque>

using namespace SdkStruct;

namespace channel_pending {

namespace {
int g_cdk = 0;
std::deque<std::string> g_jumps;
std::deque<std::string> g_payments;

// The newest key goes to the back and the oldest are dropped from the front beyond kMaxWaiting, so
// requests that are never answered cannot pile up. A dropped key is forgotten for good: a late
// reply to it finds nothing in take.
void expect(std::deque<std::string>& q, const std::string& key) {
    q.push_back(key);
    while (q.size() > kMaxWaiting) q.pop_front();
}

// Removes one matching entry, the oldest, so equal keys are answered one by one. After two
// expectations of "p1", two calls return true and a third returns false.
bool take(std::deque<std::string>& q, const std::string& key) {
    auto it = std::find(q.begin(), q.end(), key);
    if (it == q.end()) return false;
    q.erase(it);
    return true;
}
} // namespace

// Strings come back without their JSON quotes, which lets a reply's value be compared with the
// plain key that was booked. A number 7 becomes "7" and so matches a request booked as "7"; null
// becomes an empty string.
std::string text(const kestle::Json& v) {
    if (v.is_null()) return {};
    if (v.is_string()) return v.get<std::string>();
    return v.dump();
}

// Redeem requests are only counted, so a reply is matched to some earlier request and not to a
// particular code. The count stops at kMaxWaiting.
void expectCdk() { g_cdk = std::min<int>(g_cdk + 1, static_cast<int>(kMaxWaiting)); }
bool takeCdk() {
    if (g_cdk <= 0) return false;
    --g_cdk;
    return true;
}
int waitingCdk() { return g_cdk; }

void expectJumpReward(const std::string& userData) { expect(g_jumps, userData); }
bool takeJumpReward(const std::string& userData) { return take(g_jumps, userData); }
size_t waitingJumpRewards() { return g_jumps.size(); }

void expectPayment(const std::string& payId) { expect(g_payments, payId); }
bool takePayment(const std::string& payId) { return take(g_payments, payId); }
size_t waitingPayments() { return g_payments.size(); }

// Returns true only once the item has been handed to the bag, so callers can report exactly what
// was granted. The checks run from unknown item to amount to missing bag, and each refusal is
// logged with the caller's `what` as its prefix. The amount is tested while still 64 bits wide,
// because narrowing first could turn a huge value into a small valid one: 4294967297 would become
// 1.
bool grantItem(const std::string& itemId, int64_t count, int reason, const std::string& what) {
    if (!db::item_db(itemId)) {
        kestle::Log::warning(what + ": item [" + itemId + "] is not in item_db; skipped");
        return false;
    }
    if (count < 1 || count > mgrSdk::kMaxGrantCount) {
        kestle::Log::warning(what + ": amount " + std::to_string(count) + " of item [" + itemId +
                             "] is outside 1.." + std::to_string(mgrSdk::kMaxGrantCount) + "; skipped");
        return false;
    }
    if (!ProgressHooks::callAddItem(itemId, static_cast<int>(count), reason)) {
        kestle::Log::error(what + ": there is no item bag; item [" + itemId + "] not granted");
        return false;
    }
    return true;
}

void reset() {
    g_cdk = 0;
    g_jumps.clear();
    g_payments.clear();
}

} // namespace channel_pending

int mgrSdk::pendingCdkRequests() { return channel_pending::waitingCdk(); }
size_t mgrSdk::pendingJumpRewards() { return channel_pending::waitingJumpRewards(); }
size_t mgrSdk::pendingPayments() { return channel_pending::waitingPayments(); }

// ---- redeem codes --------------------------------------------------------------------

void mgrSdk::sendCDK(const std::string& cdkStr) {
    if (cdkStr.empty()) {
        channel_alert::alertText("请输入兑换码!");
        return;
    }
    // The code is a secret until used: only its masked form reaches the log.
    kestle::Log::info("请求验证码:" + SdkLogMask::mask(cdkStr));
    C_useCdkey c;
    c.userId = uuid;
    c.cdkStr = cdkStr;
    c.channelId = std::string("0");
    // Booked before sending, so a reply delivered while sendToSdk is still running already finds
    // its request.
    channel_pending::expectCdk();
    SdkBridge::sendToSdk("/c/useCdkey", c);
}

namespace {

// The text of "code" or of "goodsid": a string's content or an integer's digits.
std::optional<std::string> idText(const kestle::Json& v) {
    // Accepting both forms means a code of 1 and a code of "1" compare equal in onUseCDKResult. A
    // fraction such as 1.0, a boolean or null gives no text.
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return v.dump();
    return std::nullopt;
}

} // namespace

// Takes one waiting request before looking at the content, so a repeated reply cannot grant the
// items twice and a failed one also uses up its request. Code "1" grants the list entry by entry,
// "-1" shows the text sent in data, and anything else, including a missing code, shows the general
// failure text.
void mgrSdk::onUseCDKResult(const kestle::Json& data) {
    if (!channel_pending::takeCdk()) {
        kestle::Log::warning("onUseCDKResult: no redeem request is waiting for this reply; ignored");
        return;
    }
    // The lambda returns references, either into `data` or to this null value, so `none` has to
    // outlive every use of them. A missing member thus reads the same as an explicit null.
    const kestle::Json none;
    const auto member = [&](const char* name) -> const kestle::Json& {
        if (!data.is_object()) return none;
        auto it = data.find(name);
        return it == data.end() ? none : *it;
    };
    const std::string code = idText(member("code")).value_or(std::string());
    if (code == "1") {
        channel_alert::alertText("兑换码兑换成功！");
        std::vector<ItemInfo> granted;
        const kestle::Json& list = member("data");
        if (!list.is_null() && !list.is_array()) {
            kestle::Log::error(std::string("onUseCDKResult: data is not a list but ") + list.type_name() +
                               "; nothing granted");
        } else if (list.is_array()) {
            for (size_t i = 0; i < list.size(); ++i) {
                const kestle::Json& el = list[i];
                const std::string where = "onUseCDKResult: data[" + std::to_string(i) + "]";
                // Both keys must be known to exist before the lookups below, since `el` is const
                // and a lookup cannot add a missing one. A bad entry is skipped alone; the rest of
                // the list is still granted.
                if (!el.is_object() || !el.contains("goodsid") || !el.contains("count")) {
                    kestle::Log::warning(where + " is not an entry {goodsid, count}; skipped");
                    continue;
                }
                auto itemId = idText(el["goodsid"]);
                if (!itemId) {
                    kestle::Log::warning(where + ": goodsid is neither a text nor an integer; skipped");
                    continue;
                }
                const kestle::Json& count = el["count"];
                if (!count.is_number_integer()) {
                    kestle::Log::warning(where + ": count is not an integer; skipped");
                    continue;
                }
                // An unsigned value above INT64_MAX is held at INT64_MAX instead of wrapping:
                // 18446744073709551615 becomes 9223372036854775807 and not -1, so grantItem judges
                // and logs it as a large amount.
                const int64_t amount = count.is_number_unsigned()
                                           ? static_cast<int64_t>(std::min<uint64_t>(count.get<uint64_t>(), INT64_MAX))
                                           : count.get<int64_t>();
                if (!channel_pending::grantItem(*itemId, amount, ITEM_CHANGE_REASON::CDKEY, where)) continue;
                ItemInfo info;
                info.itemId = *itemId;
                info.count = static_cast<int32_t>(amount);
                granted.push_back(std::move(info));
            }
        }
        // Sent once per successful reply, after the bag has been changed, and carries only the
        // entries that were really granted. The list may be empty.
        QKEventDispatcher::DispatchEventImm(BASE_MSG::SDK_USE_CDK_SUC, granted);
    } else if (code == "-1") {
        channel_alert::alertText(channel_pending::text(member("data")));
    } else {
        channel_alert::alertText("兑换码兑换失败");
    }
}

// ---- promoted-game rewards -----------------------------------------------------------

void mgrSdk::onJumpOtherGameRewardResult(const R_jumpOtherGameReward& data) {
    // The userData is the key that ties a reward to its jump. It is taken before the code is
    // checked, so a refusal also closes the jump and a second reply with the same userData is
    // ignored.
    if (!channel_pending::takeJumpReward(channel_pending::text(data.userData))) {
        kestle::Log::warning("onJumpOtherGameRewardResult: no jump is waiting for this reward; ignored");
        return;
    }
    if (data.code != 1) {
        kestle::Log::warning("onJumpOtherGameRewardResult no reward:" + channel_pending::text(data.msg));
        return;
    }
    // Only the first pair [item id, amount] is granted.
    if (!data.rewards.empty() && data.rewards.front().size() >= 2) {
        // Both numbers are used as they stand: a first pair [1001, 5] asks for 5 of item "1001",
        // subject to the checks in grantItem.
        const auto& pair = data.rewards.front();
        channel_pending::grantItem(std::to_string(pair[0]), pair[1], -1, "onJumpOtherGameRewardResult");
    }
    QKEventDispatcher::DispatchEventImm(BASE_MSG::SDK_JUMP_GAME_REWARD, data.userData);
}

// ---- payment -------------------------------------------------------------------------

void mgrSdk::openPay(const std::string& payId, const std::string& userData) {
    Director::showWait(BASE_MSG::WAIT_PAY_GOODS_RESULT);
    C_openPay c;
    c.payId = payId;
    c.userData = userData;
    // The payment is booked under its payId before the request leaves. Either onPayGoodsResult or
    // onBeforePayResult may take it, whichever comes first.
    channel_pending::expectPayment(payId);
    SdkBridge::sendToSdk("/c/openPay", c);
}

void mgrSdk::onPayGoodsResult(const R_openPay& data) {
    // The wait shown by openPay is lifted before any return below, so no outcome leaves it
    // standing.
    Director::hideWait(BASE_MSG::WAIT_PAY_GOODS_RESULT);
    // Taken whatever the code, so a failed purchase does not stay in the book. If
    // onBeforePayResult has already taken this payId, a later success here finds nothing and the
    // goods are not announced a second time.
    const bool asked = channel_pending::takePayment(channel_pending::text(data.payId));
    if (data.code == 1) {
        if (!asked) {
            kestle::Log::warning("onPayGoodsResult: no payment of this product is waiting; ignored");
            return;
        }
        QKEventDispatcher::DispatchEventImm(BASE_MSG::SDK_PAY_GOODS_SUC, channel_pending::text(data.userData));
        return;
    }
    const std::string msg = channel_pending::text(data.msg);
    if (!msg.empty()) channel_alert::alertText(msg);
    kestle::Log::info("购买失败！！");
}

void mgrSdk::onBeforePayResult(const R_PrePayResult& data) {
    // Leaves before the book is touched: an unsuccessful early answer keeps the payment waiting
    // for onPayGoodsResult.
    if (data.code != 1) return;
    if (!channel_pending::takePayment(channel_pending::text(data.payId))) {
        kestle::Log::warning("onBeforePayResult: no payment of this product is waiting; ignored");
        return;
    }
    const std::string userData = channel_pending::text(data.userData);
    // While a list for later messages exists, the success is queued there instead of being
    // dispatched at once. The payment is already taken by then, so it is queued or dispatched
    // once.
    if (laterMsgList) {
        laterMsgList->push_back(LaterMsg{BASE_MSG::SDK_PAY_GOODS_SUC, userData});
        return;
    }
    QKEventDispatcher::DispatchEventImm(BASE_MSG::SDK_PAY_GOODS_SUC, userData);
}

// ---- the channel information, read tolerantly ----------------------------------------

void channel_pending::onChannelInfoDocument(const kestle::Json& data) {
    // `data` is const, so the correction is made on a copy. Only an ill-typed copInfo is replaced
    // by null; other members go unchanged to the strict mapping in fromJson.
    kestle::Json doc = data;
    if (doc.is_object()) {
        auto it = doc.find("copInfo");
        if (it != doc.end() && !it->is_string() && !it->is_null()) {
            // A strict read would drop the whole reply and start-up would wait for ever.
            kestle::Log::error(std::string("onChannelInfoResult: copInfo is not a text but ") + it->type_name() +
                               "; going on with the built-in remote configuration");
            *it = nullptr;
        }
    }
    mgrSdk::onChannelInfoResult_V6(SdkStruct::fromJson<R_channelInfoResult>(doc));
}
