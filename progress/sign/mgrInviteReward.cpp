// mgrInviteReward: record, the channel's invitation count and the one-time rewards.
#include "progress/sign/mgrInviteReward.h"

#include "progress/ProgressSupport.h"
#include "progress/mItem.h"
#include "progress/sign/SignJson.h"

#include "framework/config/db.h"
#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/Log.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace sup = progress::support;
using progress::signjson::ojson;

// Static, so the count and the collected marks belong to the process and not to one behaviour
// object.
mgrInviteReward::SaveInfo mgrInviteReward::currSaveInfo;

KESTLE_COMPONENT(mgrInviteReward) {}

namespace {

// The reply record from a message payload, or null for another payload.
const SdkStruct::R_QueryShareResult* shareResultOf(const std::any& data) {
    using R = SdkStruct::R_QueryShareResult;
    // any_cast matches the exact type only, so the record by value and the two shared_ptr forms
    // are each tried. The pointer returned still belongs to the payload and must not be kept after
    // the handler ends.
    if (auto* r = std::any_cast<R>(&data)) return r;
    if (auto* p = std::any_cast<std::shared_ptr<R>>(&data)) return p->get();
    if (auto* p = std::any_cast<std::shared_ptr<const R>>(&data)) return p->get();
    return nullptr;
}

} // namespace

std::string mgrInviteReward::toJsonText(const SaveInfo& info) {
    ojson o = ojson::object();
    o["tmpRecordId"] = info.tmpRecordId;
    o["invitedSucCount"] = info.invitedSucCount;
    // An absent map is written as null and an empty one as {}, so reading the text back keeps the
    // two apart.
    o["rewardDict"] = info.rewardDict ? progress::signjson::boolMap(*info.rewardDict) : ojson(nullptr);
    return o.dump();
}

mgrInviteReward::SaveInfo mgrInviteReward::fromJsonText(const std::string& text) {
    namespace sj = progress::signjson;
    // Throws on malformed text, as the readers below do on a wrong type or a number outside int32.
    // A missing or null number reads as 0.
    ojson o = ojson::parse(text);
    sj::requireObject(o, "the record");
    SaveInfo info;
    info.tmpRecordId = sj::intMember<int32_t>(o, "tmpRecordId");
    info.invitedSucCount = sj::intMember<int32_t>(o, "invitedSucCount");
    if (const ojson* d = sj::member(o, "rewardDict")) info.rewardDict = sj::readBoolMap(*d, "rewardDict");
    return info;
}

void mgrInviteReward::onBegin() {
    loadRecord();
    // Registered after the load, so an answer replaces the loaded count and not the other way
    // round. A payload of another type is ignored.
    QKEventDispatcher::RegisterEvent(BASE_MSG::SDK_QUERY_SHARE_RESULT, this, [](const std::any& data) {
        if (const auto* r = shareResultOf(data)) onMsgSdkQueryShareResult(*r);
    });
}

void mgrInviteReward::loadRecord() {
    currSaveInfo = SaveInfo{};
    // The record is assigned only once the whole text has been read, so a throw halfway leaves no
    // mix of old and new fields.
    if (!sup::loadSave(SAVE_KEY, "mgrInviteReward.loadRecord error",
                       [](const std::string& text) { currSaveInfo = fromJsonText(text); }))
        currSaveInfo = SaveInfo{};
    // From here on the map exists, even for a new player or a save that held null.
    if (!currSaveInfo.rewardDict) currSaveInfo.rewardDict.emplace();
}

void mgrInviteReward::saveRecord() { sup::writeSave(SAVE_KEY, toJsonText(currSaveInfo)); }

void mgrInviteReward::addInvitedSucCount(int delta) {
    // Added in 64 bits so the sum cannot overflow before the clamp: 2147483647 + 1 becomes
    // 2147483648 and is cut back to 2147483647.
    int64_t sum = static_cast<int64_t>(currSaveInfo.invitedSucCount) + delta;
    sum = std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    currSaveInfo.invitedSucCount = static_cast<int32_t>(sum);
    saveRecord();
}

bool mgrInviteReward::isReceivedReward(int inviteId) {
    if (!currSaveInfo.rewardDict) return false;
    // Ids are keyed by their decimal text, so 7 is looked up as "7". A missing entry and a stored
    // false both mean not collected.
    const bool* v = currSaveInfo.rewardDict->find(std::to_string(inviteId));
    return v && *v;
}

bool mgrInviteReward::receiveReward(int inviteId) {
    if (isReceivedReward(inviteId)) return false;
    std::string key = std::to_string(inviteId);
    // The row and the bag are both checked before anything is marked, so a failure here leaves the
    // reward still collectible.
    auto row = db::invite_reward_db(key);
    if (!row) {
        kestle::Log::warning("mgrInviteReward.receiveReward: no reward " + key);
        return false;
    }
    if (!mItem::Inst) {
        kestle::Log::error("mgrInviteReward.receiveReward: no item bag for reward " + key);
        return false;
    }
    // Marked collected before the grant: the bag announces the grant at once, and a
    // listener that asks for the reward again then finds it taken.
    if (!currSaveInfo.rewardDict) currSaveInfo.rewardDict.emplace();
    currSaveInfo.rewardDict->set(key, true);
    saveRecord();
    mItem::Inst->addItem(row->rewardItemId, row->rewardCount, -1);
    // Sent after the mark and the grant, so a listener that calls isReceivedReward finds true.
    QKEventDispatcher::DispatchEvent(BASE_MSG::MSG_RECEIVE_INVITE_REWARD_SUC);
    return true;
}

void mgrInviteReward::onMsgSdkQueryShareResult(const SdkStruct::R_QueryShareResult& data) {
    // A failed query carries no count: the one saved stays.
    if (data.code != 1) {
        kestle::Log::warning("mgrInviteReward: share query failed (code " + std::to_string(data.code) +
                             "); the invited count stays " + std::to_string(currSaveInfo.invitedSucCount));
        return;
    }
    // Replaces and does not add, so local changes made by addInvitedSucCount are lost: a stored 3
    // raised to 4 goes back to 3 when the answer says 3.
    currSaveInfo.invitedSucCount = data.result;
    saveRecord();
}
