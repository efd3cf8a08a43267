// Jumps to other games: the offered list and its draw, the jump, the settlement on the
// return to the game, and the persisted record.
#include "qksdk/Base/OpenJump/QKOpenJumpManager.h"

#include "qksdk/Base/QKChannelInfo.h"
#include "qksdk/Base/QKCmd.h"
#include "qksdk/Base/QKConfig.h"
#include "qksdk/Modules/QKModuleHost.h"
#include "qksdk/Statis/QKStatisManager.h"
#include "qksdk/Tools/QKLog.h"
#include "qksdk/Tools/QKStorageManager.h"
#include "qksdk/Tools/QKTools.h"

#include <algorithm>
#include <exception>
#include <numeric>
#include <stdexcept>
#include <utility>
#include <vector>

namespace QKSDK::Base::OpenJump {

using Tools::QKLog;
using Tools::QKStorageManager;
using Tools::QKTools;
using Json = QKOpenJumpManager::Json;

namespace {

// The default is empty text, so a missing key and an empty value look alike to the callers: an
// absent "type" is neither "single" nor "reward", and an absent "id" reads as no id.
std::string text(const Json& object, const char* key) { return QKTools::getStringValue(object, key, ""); }

// The channel's game id: a text, or an integer written as its decimal text.
std::string gameIdOf(const Json& entry) {
    // An integer id 1024 becomes the text "1024". A text id takes the other path, because dump()
    // on a JSON string would add quotes to it.
    const Json* id = QKTools::GetJsonData(entry, "id");
    if (id && id->is_number_integer()) return id->dump();
    return text(entry, "id");
}

// One line of JSON (indent -1). The record holds text received from the game, and with the default
// handler dump() throws on invalid UTF-8; `replace` writes U+FFFD instead, so a save cannot fail
// on a bad gameIndex or type.
std::string dumpRecord(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

} // namespace

// Listeners first, then the stored state, each step relying on the one before. The lambdas hold a
// raw `this`, which is why the class cannot be copied and the subscription is a member that ends
// with it.
QKOpenJumpManager::QKOpenJumpManager(std::string configName, std::string recordKey, std::string channelName,
                                     int64_t rewardTime, int rewardType, std::shared_ptr<QKOpenJumpAction> jumpAction,
                                     std::string v7RecordKey)
    : configName_(std::move(configName)), recordKey_(std::move(recordKey)), v7RecordKey_(std::move(v7RecordKey)),
      channelName_(std::move(channelName)), rewardTime_(rewardTime), rewardType_(rewardType),
      jumpAction_(std::move(jumpAction)) {
    using Event::QKEvent;
    subscription_.add(QKCmd::CMD_OPEN_JUMP, QKEvent::PRIORITY_ONE, [this](QKEvent& e) { OnCmdOpenJump(e); });
    subscription_.add(QKCmd::CMD_JUMP_OTHER_GAME, QKEvent::PRIORITY_ONE, [this](QKEvent& e) { OnCmdJumpOtherGame(e); });
    subscription_.add(QKCmd::CMD_SDK_ON_GAME_RESUME, QKEvent::PRIORITY_ONE,
                      [this](QKEvent& e) { OnCmdSdkOnGameResume(e); });
    // The order matters: LoadRecord reads only recordKey_, so the old record must be there
    // already, and the variant draw must come after the load or it would not see an index chosen
    // in an earlier run.
    MoveOldRecord();
    LoadRecord();
    InitUserJumpGameInfo();
}

// The empty v7RecordKey makes MoveOldRecord return at once.
QKOpenJumpManager::QKOpenJumpManager(std::string configName, std::string recordKey, std::string channelName,
                                     int64_t rewardTime, int rewardType, std::shared_ptr<QKOpenJumpAction> jumpAction)
    : QKOpenJumpManager(std::move(configName), std::move(recordKey), std::move(channelName), rewardTime, rewardType,
                        std::move(jumpAction), std::string()) {}

// The comparison is strict. With rewardTime 30000, a jump at 1000 settled at 31000 was away
// exactly 30000 and does not count; settled at 31001 it does.
bool QKOpenJumpManager::JumpCounts(int64_t now, int64_t jumpTime, int64_t rewardTime) {
    if (now < jumpTime) return false;
    int64_t away = 0;
    // jumpTime is read back from stored text, so it may be any 64-bit value. With a very large
    // negative one the subtraction would overflow, which is undefined for signed integers; the
    // builtin reports it instead.
    if (__builtin_sub_overflow(now, jumpTime, &away)) return false; // a jump time no clock gave
    return rewardTime < away;
}

// ---- record ---------------------------------------------------------------------------

void QKOpenJumpManager::MoveOldRecord() {
    // Clearing the old key when it is also the current one would erase the record.
    if (v7RecordKey_.empty() || v7RecordKey_ == recordKey_) return;
    // A non-empty old record replaces whatever the current key holds. Its text is moved as it
    // stands; LoadRecord does the checking.
    const std::string old = QKStorageManager::getStorage(v7RecordKey_, "");
    if (old.empty()) return;
    // The new key first: a stop between the two writes leaves the record in both.
    QKStorageManager::setStorage(recordKey_, old);
    // Empty text marks the move as done: the next start reads "" here and returns above, so
    // progress saved since then is not overwritten by the old record.
    QKStorageManager::setStorage(v7RecordKey_, "");
    QKLog::logInfo(TAG, "MoveOldRecord: " + v7RecordKey_ + " -> " + recordKey_);
}

// Each field has its own fallback, so one damaged field does not cost the others: no index gives
// -1, no usable jump gives none, and unusable flags give an empty object.
void QKOpenJumpManager::LoadRecord() {
    // The "{}" default lets a first start parse as an empty record, without an error in the log or
    // a copy set aside.
    const std::string stored = QKStorageManager::getStorage(recordKey_, "{}");
    Json record = Json::object();
    try {
        Json parsed = Json::parse(stored);
        // Text such as `[]` or `5` is valid JSON but no record; the throw sends it down the same
        // path as a parse error. `record` is replaced only after this check, so on failure it is
        // still the empty object.
        if (!parsed.is_object()) throw std::runtime_error("not a JSON object");
        record = std::move(parsed);
    } catch (const std::exception& ex) {
        QKLog::logError(TAG, std::string("LoadRecord:") + ex.what());
        // Replaced by an empty record at the next save; the old text stays readable aside.
        QKStorageManager::setStorage(recordKey_ + UNREADABLE_SUFFIX, stored);
    }
    // -1 means that no variant has been chosen yet, which is what makes InitUserJumpGameInfo draw
    // one.
    jumpResourceIndex_ = QKTools::getIntValue(record, "jumpResourceIndex", -1);
    const Json* last = QKTools::GetJsonData(record, "lastJumpRecord");
    lastJumpRecord_.reset();
    // SaveRecord writes `{}` when no jump is pending, so an empty object has to read back as none.
    // Otherwise the next resume would settle a jump that never happened.
    if (last && last->is_object() && !last->empty()) lastJumpRecord_ = *last;
    const Json* flags = QKTools::GetJsonData(record, "jumpGameReceivedFlags");
    // Must be an object even when the stored value is not: the settlement writes
    // jumpGameReceivedFlags_[gameIndex], and a text key on an array or a number throws.
    jumpGameReceivedFlags_ = flags && flags->is_object() ? *flags : Json::object();
}

// The three fields are written together as one text, so a cleared jump and its new received flag
// reach the storage in the same write.
void QKOpenJumpManager::SaveRecord() {
    const Json record = {{"jumpResourceIndex", jumpResourceIndex_},
                         {"lastJumpRecord", lastJumpRecord_ ? *lastJumpRecord_ : Json::object()},
                         {"jumpGameReceivedFlags", jumpGameReceivedFlags_}};
    QKStorageManager::setStorage(recordKey_, dumpRecord(record));
}

// ---- list -----------------------------------------------------------------------------

std::optional<Json> QKOpenJumpManager::jumpList() const {
    // Read from the configuration on each call, so a changed list applies from the next command.
    // An empty array is returned as a list and is not the same as a missing one.
    auto list = QKConfig::GetJsonData(configName_);
    if (!list) return std::nullopt;
    if (!list->is_array()) {
        QKLog::logWarning(TAG, "jump list " + configName_ + " is not a JSON array; treated as missing");
        return std::nullopt;
    }
    return list;
}

// The drawn index stays in memory until the next SaveRecord, which comes with a successful jump or
// a settlement.
void QKOpenJumpManager::InitUserJumpGameInfo() {
    if (jumpResourceIndex_ >= 0) return;
    const auto list = jumpList();
    // Without a list the index stays -1, so a later call can still draw.
    if (!list) return;
    // The first entry alone sets the range, for the whole list: 3 pictures there give an index of
    // 0, 1 or 2. Entries with fewer pictures are handled in offeredList.
    const Json* urls = list->empty() ? nullptr : QKTools::GetJsonData((*list)[0], "urls");
    // No pictures to choose from: 0 is stored as the choice, and later calls no longer draw.
    if (!urls || !urls->is_array() || urls->empty()) jumpResourceIndex_ = 0;
    else jumpResourceIndex_ = QKTools::random(0, static_cast<int>(urls->size()));
}

// Any mode other than 1 shows everybody picture 0 while the player's own index is kept. In mode 1
// the result is -1 as long as no variant was drawn, so users of it must check the lower bound.
int QKOpenJumpManager::variantInUse() const {
    return QKConfig::getIntValue(RESOURCE_MODE_KEY, 0) == 1 ? jumpResourceIndex_ : 0;
}

// Only a JSON `true` counts; a missing key, 1 or "true" reads as not received.
bool QKOpenJumpManager::receivedFlag(const std::string& gameIndex) const {
    const Json* flag = QKTools::GetJsonData(jumpGameReceivedFlags_, gameIndex);
    return flag && flag->is_boolean() && flag->get<bool>();
}

// Builds what the game is shown, in list order. The channel's "id" and "path" are left out: the
// game names its choice by "index", and OnCmdJumpOtherGame looks the rest up again.
Json QKOpenJumpManager::offeredList(const std::optional<Json>& list) const {
    Json offered = Json::array();
    if (!list) return offered;
    const int variant = variantInUse();
    for (const Json& entry : *list) {
        const Json* urls = QKTools::GetJsonData(entry, "urls");
        // An empty array passes this test, so such an entry is offered with an empty url.
        if (!urls || !urls->is_array()) continue;
        std::string url;
        // Variant 2 on an entry with two pictures fails the size test and leaves the url empty;
        // the sign test must come first, since -1 cast to size_t would be huge.
        if (variant >= 0 && static_cast<size_t>(variant) < urls->size() && (*urls)[variant].is_string())
            url = (*urls)[variant].get<std::string>();
        const std::string index = text(entry, "index");
        offered.push_back({{"index", index},
                           {"url", url},
                           {"rewards", QKTools::GetJsonData(entry, "rewards", Json::array())},
                           {"bReceived", receivedFlag(index)},
                           {"desc", text(entry, "desc")},
                           {"appName", text(entry, "appName")}});
    }
    return offered;
}

// The variant is appended to the game: index "g7" with variant 2 is reported as "g7_2". It is
// worked out at report time, so a mode change between a jump and its settlement changes the
// suffix.
void QKOpenJumpManager::report(const std::string& eventId, const std::string& type, const std::string& gameIndex) const {
    Statis::QKStatisManager::Instance().ReportJumpGame(eventId, channelName_,
                                                       QKConfig::getStringValue(PROJECT_ID_KEY, ""), type,
                                                       gameIndex + "_" + std::to_string(variantInUse()));
}

// ---- commands -------------------------------------------------------------------------

void QKOpenJumpManager::OnCmdOpenJump(Event::QKEvent& e) {
    const Json& data = e.param();
    const int count = QKTools::getIntValue(data, "count", -1);
    const std::string userData = text(data, "userData");
    const std::string type = text(data, "type");

    // The merged view is asked, so either the channel or the configuration switch can turn the
    // list off. This answer carries neither type nor userData.
    if (!QKChannelInfo::getTypeInfo(QKChannelInfo::Type::merge)->isSupportJumpList) {
        QKLog::logInfo(TAG, "OnCmdOpenJump-isSupportJumpList:false");
        QKModuleHost::send(QKCmd::RECMD_OPEN_JUMP_RESULT, {{"code", 0}, {"msg", MSG_NO_JUMP_LIST}});
        return;
    }

    const Json offered = offeredList(jumpList());
    const bool single = type == TYPE_SINGLE;
    // "single" overrides the count. A missing count (-1), 0 or a negative one asks for the whole
    // list, and the size caps the rest: 5 wanted of 3 offered gives 3.
    int want = single ? 1 : count;
    if (want <= 0) want = static_cast<int>(offered.size());
    const size_t n = std::min(static_cast<size_t>(want), offered.size());

    // Draw n positions without repetition; a "single" draw only looks at the first L
    // remaining entries, L dropping by one per draw.
    int leading = QKConfig::getIntValue(SINGLE_RANDOM_LENGTH_KEY, static_cast<int>(offered.size()));
    // Holds positions, not entries, so the draw can be sorted back into list order afterwards.
    std::vector<size_t> remaining(offered.size());
    std::iota(remaining.begin(), remaining.end(), size_t{0});
    std::vector<size_t> drawn;
    // n is at most the number offered, so `remaining` still has an entry on every pass and the
    // range is at least 1.
    for (size_t i = 0; i < n; ++i) {
        int range = static_cast<int>(remaining.size());
        // With 10 entries a length of 3 draws among positions 0 to 2, and 20 is cut to 10. Zero or
        // less is raised to 1, which always takes the first entry.
        if (single) range = std::min(std::max(1, leading), range);
        const int k = QKTools::random(0, range);
        drawn.push_back(remaining[static_cast<size_t>(k)]);
        // erase keeps the order of the rest, so "the first L remaining" still follows the list.
        remaining.erase(remaining.begin() + k);
        --leading;
    }
    // Chance decides which games are shown, not their order: a draw of 4, 0, 2 is sent as 0, 2, 4.
    std::sort(drawn.begin(), drawn.end());

    Json jumpInfo = Json::array();
    for (size_t at : drawn) jumpInfo.push_back(offered[at]);
    // An empty offer is still a success: code 1, an empty jumpInfo and count 0.
    QKModuleHost::send(QKCmd::RECMD_OPEN_JUMP_RESULT, {{"code", 1},
                                                      {"msg", MSG_LIST_OK},
                                                      {"jumpInfo", jumpInfo},
                                                      {"type", type},
                                                      {"count", n},
                                                      {"userData", userData}});
    // One event per game shown. The get<std::string>() cannot throw, because offeredList writes
    // "index" as text.
    for (const Json& entry : jumpInfo) report(STATIS_OPEN_JUMP, type, entry["index"].get<std::string>());
}

void QKOpenJumpManager::OnCmdJumpOtherGame(Event::QKEvent& e) {
    QKLog::logInfo(TAG, "OnCmdJumpOtherGame");
    e.stopDispatch();
    const Json& data = e.param();
    const std::string gameIndex = text(data, "gameIndex");
    const std::string type = text(data, "type");
    const std::string userData = text(data, "userData");
    // Reported before the lookup, so an attempt that fails counts twice: once as "jump" and once
    // as "jumpFail".
    report(STATIS_JUMP, type, gameIndex);

    // Points into `list`, which lives only inside the if block below; it must not be used after
    // it.
    const Json* target = nullptr;
    if (const auto list = jumpList()) {
        for (const Json& entry : *list) {
            const std::string index = text(entry, "index");
            QKLog::logInfo(TAG, "index=" + index + ",gameIndex=" + gameIndex);
            // With duplicate indexes the first entry wins.
            if (index == gameIndex) {
                target = &entry;
                break;
            }
        }
        // An entry without an id cannot be opened, so it ends in the same "not found" answer as an
        // unknown index or a missing list.
        const std::string id = target ? gameIdOf(*target) : std::string();
        if (!id.empty() && jumpAction_) {
            const std::string path = text(*target, "path");
            const Json rewards = QKTools::GetJsonData(*target, "rewards", Json::object());
            // One answer per DoJump: a second one, or one after the manager is gone, is dropped.
            auto answered = std::make_shared<bool>(false);
            // Both callbacks, and every copy std::function makes of them, share one `answered`
            // flag; a plain captured bool would be separate in each. The weak pointer is tested
            // before any member is touched, since `this` may be gone by then.
            auto alive = std::weak_ptr<int>(alive_);
            auto take = [answered, alive] {
                if (alive.expired()) return false;
                if (*answered) {
                    QKLog::logWarning(TAG, "OnCmdJumpOtherGame-DoJump answered more than once; ignored");
                    return false;
                }
                *answered = true;
                return true;
            };
            // Everything is captured by value because the answer may come long after this handler
            // has returned.
            auto fail = [this, take, type, gameIndex, userData](const std::string& error) {
                if (!take()) return;
                QKLog::logError(TAG, "OnCmdJumpOtherGame-DoJump-游戏跳转失败:" + error);
                jumpFailed(type, gameIndex, userData, MSG_JUMP_FAIL);
            };
            // An exception from DoJump is turned into a failure answer, so the game still gets its
            // reply. If DoJump had answered before throwing, take() drops this second one.
            try {
                jumpAction_->DoJump(
                    id, type, path,
                    [this, take, gameIndex, type, userData, rewards] {
                        if (take()) jumpSucceeded(gameIndex, type, userData, rewards);
                    },
                    fail);
            } catch (const std::exception& ex) {
                fail(ex.what());
            }
            return;
        }
        if (!id.empty()) {
            QKLog::logWarning(TAG, "OnCmdJumpOtherGame-渠道模块未支持");
            jumpFailed(type, gameIndex, userData, MSG_NO_ACTION);
            return;
        }
    }
    jumpFailed(type, gameIndex, userData, MSG_NOT_FOUND);
}

void QKOpenJumpManager::jumpSucceeded(const std::string& gameIndex, const std::string& type,
                                      const std::string& userData, const Json& rewards) {
    QKLog::logInfo(TAG, "OnCmdJumpOtherGame-游戏跳转成功");
    // jumpTime is the moment the success answer arrived, not the moment of the command. A new jump
    // replaces one that is not yet settled, as there is room for one only.
    lastJumpRecord_ = Json{{"gameIndex", gameIndex}, {"jumpTime", QKTools::GetTimeStamp()}, {"type", type}, {"rewards", rewards}};
    SaveRecord();
    QKModuleHost::send(QKCmd::RECMD_JUMP_OTHER_GAME_RESULT, {{"code", 1}, {"msg", MSG_JUMP_OK}, {"userData", userData}});
}

// Leaves lastJumpRecord_ alone, so an earlier jump still waiting for its settlement is not lost by
// a failed one.
void QKOpenJumpManager::jumpFailed(const std::string& type, const std::string& gameIndex, const std::string& userData,
                                   const std::string& msg) {
    QKModuleHost::send(QKCmd::RECMD_JUMP_OTHER_GAME_RESULT, {{"code", 0}, {"msg", msg}, {"userData", userData}});
    report(STATIS_JUMP_FAIL, type, gameIndex);
}

// Every resume settles the pending jump for good, whatever the outcome: back after 5 s with a
// rewardTime of 30000 is a "jumpFail", and staying away longer later does not revive it.
void QKOpenJumpManager::OnCmdSdkOnGameResume(Event::QKEvent&) {
    QKLog::logInfo(TAG, "OnCmdSdkOnGameResume");
    if (!lastJumpRecord_) {
        QKLog::logInfo(TAG, "OnCmdSdkOnGameResume:不存在不存在上次跳转游戏");
        return;
    }
    const Json record = *lastJumpRecord_;
    const std::string gameIndex = text(record, "gameIndex");
    const std::string type = text(record, "type");
    const int64_t jumpTime = QKTools::getLongValue(record, "jumpTime", 0);
    const Json rewards = QKTools::GetJsonData(record, "rewards", Json::array());
    const bool counts = JumpCounts(QKTools::GetTimeStamp(), jumpTime, rewardTime_);
    report(counts ? STATIS_JUMP_SUCCESS : STATIS_JUMP_FAIL, type, gameIndex);

    // Stays empty for types other than "reward": those jumps are reported and cleared, but the
    // game gets no message.
    std::optional<Json> reply;
    if (type == TYPE_REWARD) {
        // With rewardType 0 the first counted jump to a game pays and the second is answered as
        // already paid; with 1 the flag is set but does not hold a payment back.
        if (counts && (!receivedFlag(gameIndex) || rewardType_ == 1)) {
            reply = Json{{"code", 1}, {"msg", MSG_REWARD_OK}, {"rewards", rewards}};
            jumpGameReceivedFlags_[gameIndex] = true;
        } else if (counts) {
            reply = Json{{"code", 0}, {"msg", MSG_ALREADY_PAID}, {"rewards", rewards}};
        } else {
            reply = Json{{"code", 0}, {"msg", MSG_JUMP_FAIL}, {"rewards", rewards}};
        }
    }
    // Settled and saved before the game hears of a reward, so it can be paid only once.
    lastJumpRecord_.reset();
    SaveRecord();
    if (reply) QKModuleHost::send(QKCmd::RECMD_JUMP_OTHER_GAME_REWARD_RESULT, *reply);
}

} // namespace QKSDK::Base::OpenJump
