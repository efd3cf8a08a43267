// The demo channel's leaderboard: ranks of users with decimal scores, kept in memory.
//
// rankInfoMap: rank id -> {"startTime", "endTime" (start + 1000), "periods" 1};
// rankDataMap: rank id -> {uid -> {"uid", "score" (decimal text), "data" (object)}} in
// the order users were first added. Any rank id springs into existence on first use.
//
// A batch (scores or data) is checked whole before anything changes, so it applies
// completely or not at all; score sums saturate at the 32-bit range; lookups answer
// with copies and never write into the stored entries.
#include "qksdk/Modules/QKModuleDemo.h"

#include "qksdk/Modules/QKModuleHost.h"
#include "qksdk/Tools/QKLog.h"
#include "qksdk/Tools/QKTools.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <set>
#include <utility>

namespace QKSDK::Modules::QKModuleDemo {

using Tools::QKLog;
using Tools::QKTools;
using Json = nlohmann::ordered_json;

namespace {

void rankSend(const std::string& path, const Json& data) { Base::QKModuleHost::send(path, data, true); }
std::string rankText(const Json& data, const char* key) { return QKTools::getStringValue(data, key, ""); }
// Echoed back unchanged in the query replies; a command without the member counts as false.
bool isLast(const Json& data) { return QKTools::getBoolValue(data, "isLast", false); }

// The member when it is an array, else an empty one.
Json arrayOf(const Json& data, const char* key) {
    // The null test has to come first because a missing member gives a null pointer. The caller
    // receives its own copy and can put it into a reply without touching the command's data.
    const Json* v = QKTools::GetJsonData(data, key);
    return (v && v->is_array()) ? *v : Json::array();
}
// The texts of an array (trimmed); other elements become "".
std::vector<std::string> texts(const Json& arr) {
    std::vector<std::string> out;
    // A non-string element keeps its place as "" instead of being skipped, so index i still
    // matches the parallel array: ["a", 5, "b"] gives "a", "", "b".
    for (const auto& v : arr) out.push_back(v.is_string() ? QKTools::trim(v.get<std::string>()) : std::string());
    return out;
}

// A whole signed 32-bit decimal integer, else 0.
int32_t int32Of(const std::string& s) {
    auto v = QKTools::parseInteger(s);
    // The range is tested on the parsed value before it is narrowed, so "3000000000" gives 0 and
    // not a wrapped negative number.
    if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max()) return 0;
    return static_cast<int32_t>(*v);
}
// A score as a decimal number for comparing; a text that is not one counts as 0.
double scoreOf(const std::string& s) {
    const std::string t = QKTools::trim(s);
    if (t.empty()) return 0;
    // strtod sets errno on a range error but does not clear it on success, so a leftover ERANGE
    // from earlier code would turn a good score into 0.
    errno = 0;
    char* end = nullptr;
    const double d = std::strtod(t.c_str(), &end);
    // The parse must reach the end of the text, so "12abc" counts as 0 and not 12. A number too
    // large for a double, such as "1e999", also counts as 0.
    if (end != t.c_str() + t.size() || errno == ERANGE) return 0;
    return d;
}
std::string scoreText(const Json& entry) {
    const Json* s = QKTools::GetJsonData(entry, "score");
    return (s && s->is_string()) ? s->get<std::string>() : std::string("0");
}
// A copy of the entry's data object with its "uid" and "score" set.
Json userView(const Json& entry) {
    const Json* d = QKTools::GetJsonData(entry, "data");
    // Data that is not an object, which UpdateRankUserData can store, is replaced by an empty
    // object so that the members below can still be set.
    Json view = (d && d->is_object()) ? *d : Json::object();
    const std::string uid = rankText(entry, "uid");
    if (!uid.empty()) view["uid"] = uid;
    // The entry's own score wins over one inside its data. With entry score "50" and data
    // {"score": "10"} the view says "50". It is always set, as text, and the sort's log lines rely
    // on that.
    view["score"] = scoreText(entry);
    return view;
}

} // namespace

void QKModuleDemo::InitRankInfo(const std::string& rankId) {
    // The two maps are tested separately and only missing parts are added, so calling this again
    // keeps the first start time and the users already there.
    if (!rankInfoMap.contains(rankId)) {
        const int64_t now = QKTools::GetTimeStamp();
        rankInfoMap[rankId] = {{"startTime", now}, {"endTime", now + 1000}, {"periods", 1}};
    }
    if (!rankDataMap.contains(rankId)) rankDataMap[rankId] = Json::object();
}

void QKModuleDemo::GetRankInfo(const Json& data) {
    const std::string rankId = rankText(data, "rankId");
    InitRankInfo(rankId);
    // Taken as a copy so that "userCount" goes into the reply only and never into rankInfoMap.
    Json info = rankInfoMap[rankId];
    info["userCount"] = rankDataMap[rankId].size();
    rankSend("/c/getRankInfoResult", {{"code", 1}, {"msg", "success"}, {"userData", rankText(data, "userData")},
                                  {"rankId", rankId}, {"isLast", isLast(data)}, {"info", info}});
}

void QKModuleDemo::GetUserNumInRank(const Json& data) {
    const Json rankIds = arrayOf(data, "rankIds");
    Json info = Json::object();
    for (const auto& id : rankIds) {
        // Elements that are not text get no count, yet the reply still echoes the list as it was
        // sent. [" a ", 7, "a"] yields a single count under "a", since ids are trimmed and a
        // repeat writes the same key.
        if (!id.is_string()) continue;
        const std::string rankId = QKTools::trim(id.get<std::string>());
        InitRankInfo(rankId);
        info[rankId] = rankDataMap[rankId].size();
    }
    rankSend("/c/getUserNumInRankResult", {{"code", 1}, {"msg", "success"}, {"userData", rankText(data, "userData")},
                                       {"isLast", isLast(data)}, {"rankIds", rankIds}, {"info", info}});
}

void QKModuleDemo::ReportUserInfoInRank(const Json& data) {
    const std::string rankId = rankText(data, "rankId");
    InitRankInfo(rankId);
    const Json* userInfo = QKTools::GetJsonData(data, "userInfo");
    // Built before the check so that the failure and success replies echo the same members; an
    // absent "userInfo" is echoed as null.
    Json r = {{"userData", rankText(data, "userData")}, {"userInfo", userInfo ? *userInfo : Json()}, {"rankId", rankId}};
    const bool isObject = userInfo && userInfo->is_object();
    const std::string uid = isObject ? rankText(*userInfo, "uid") : "";
    // "0" is the default for a score left out of the object, so a report with only a uid is
    // accepted. A userInfo that is not an object leaves both texts empty and fails the test below.
    const std::string score = isObject ? QKTools::getStringValue(*userInfo, "score", "0") : "";
    if (uid.empty() || score.empty()) {
        r["code"] = 0;
        r["msg"] = "failed";
        rankSend("/c/reportUserInfoInRankResult", r);
        return;
    }
    // The latest report replaces the whole entry, even when its score is lower. A known uid keeps
    // its place in the order, which matters because the range sort starts from that order.
    rankDataMap[rankId][uid] = {{"uid", uid}, {"score", score}, {"data", *userInfo}};
    r["code"] = 1;
    r["msg"] = "success";
    rankSend("/c/reportUserInfoInRankResult", r);
}

void QKModuleDemo::UpdateRankUserData(const Json& data) {
    const std::string rankId = rankText(data, "rankId");
    const std::string ud = rankText(data, "userData");
    InitRankInfo(rankId);
    auto reject = [&](const std::string& msg) {
        rankSend("/c/updateRankUserDataResult", {{"code", 0}, {"msg", msg}, {"userData", ud}, {"rankId", rankId}});
    };
    const Json* body = QKTools::GetJsonData(data, "data");
    const Json* uids = body ? QKTools::GetJsonData(*body, "uidArray") : nullptr;
    const Json* values = body ? QKTools::GetJsonData(*body, "dataArray") : nullptr;
    // The null tests come before the calls on the pointers, and the equal sizes make (*values)[i]
    // valid for each uid in the loop at the end.
    if (!uids || !values || !uids->is_array() || !values->is_array() || uids->size() != values->size()) {
        reject("data ,uidArray 或 dataArray为 null 或uidArray和dataArray数量不一致");
        return;
    }
    // The reference stays good only while no rank is added: ordered_json keeps its members in a
    // vector, so inserting another rank could move this one.
    Json& users = rankDataMap[rankId];
    const auto ids = texts(*uids);
    for (const auto& uid : ids) {
        if (!users.contains(uid)) { // nothing is created for a user the rank does not hold
            reject("uid为" + uid + "的数据不存在无法更新数据");
            return;
        }
    }
    // Only "data" is replaced. The entry's score stays, so the ranking does not change. If a uid
    // is listed twice, its last value remains.
    for (size_t i = 0; i < ids.size(); ++i) users[ids[i]]["data"] = (*values)[i];
    rankSend("/c/updateRankUserDataResult", {{"code", 1}, {"msg", "success"}, {"rankId", rankId}, {"userData", ud}});
}

void QKModuleDemo::ModifyScoreByArray(const Json& data) {
    const std::string ud = rankText(data, "userData");
    const Json* infoPtr = QKTools::GetJsonData(data, "info");
    // A copy that each reply echoes, null when the command has no "info". The uid and score
    // pointers below point into this copy, so it must outlive them.
    const Json info = infoPtr ? *infoPtr : Json();
    auto reply = [&](int code, const std::string& msg) {
        rankSend("/c/modifyScoreByArrayResult", {{"code", code}, {"msg", msg}, {"userData", ud}, {"info", info}});
    };
    const Json* uidsPtr = info.is_object() ? QKTools::GetJsonData(info, "uids") : nullptr;
    const Json* scoresPtr = info.is_object() ? QKTools::GetJsonData(info, "scores") : nullptr;
    // This command reads "rankid" with a small i from inside "info", while the other commands read
    // "rankId" from the top level.
    const std::string rankId = info.is_object() ? rankText(info, "rankid") : "";
    if (!uidsPtr || !scoresPtr || !uidsPtr->is_array() || !scoresPtr->is_array() ||
        uidsPtr->size() != scoresPtr->size() || rankId.empty()) {
        reply(0, "info uids 或 scores 或 rankid 为空 或uid数量和score数量不一致");
        return;
    }
    // Comes after the shape checks, so a malformed request creates no rank. A request refused for
    // an unknown uid has already created it.
    InitRankInfo(rankId);
    Json& users = rankDataMap[rankId];
    const auto uids = texts(*uidsPtr);
    const auto deltas = texts(*scoresPtr);
    for (const auto& uid : uids) {
        if (!users.contains(uid)) {
            reply(0, "uid为" + uid + "的数据不存在无法添加分数");
            return;
        }
    }
    // The score is read again in each round, so a repeated uid adds up: from "10", the uid listed
    // twice with "5" and "-3" goes to "15" and then "12".
    for (size_t i = 0; i < uids.size(); ++i) {
        Json& entry = users[uids[i]];
        // The addition is done in 64 bits so that it cannot overflow before the clamp: 2147483600
        // + 100 gives 2147483700, stored as "2147483647".
        const int64_t sum = static_cast<int64_t>(int32Of(scoreText(entry))) + int32Of(deltas[i]);
        const int64_t clamped = std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max());
        const std::string score = std::to_string(clamped);
        auto d = entry.find("data");
        // Copied before the entry is written, because adding a member to an ordered_json can
        // invalidate the iterator.
        Json userData = (d != entry.end() && d->is_object()) ? *d : Json::object();
        userData["uid"] = uids[i];
        userData["score"] = score;
        entry["uid"] = uids[i];
        entry["score"] = score;
        entry["data"] = std::move(userData);
    }
    reply(1, "success");
}

Json QKModuleDemo::GetUserInfoByIdListTool(const std::string& rankId, const std::vector<std::string>& uids) const {
    Json out = Json::object();
    // A const lookup that does not create the rank; for an unknown rank each uid gets an empty
    // object.
    const Json* users = QKTools::GetJsonData(rankDataMap, rankId);
    for (const auto& uid : uids) {
        const Json* entry = (users && users->is_object()) ? QKTools::GetJsonData(*users, uid) : nullptr;
        if (!entry) {
            out[uid] = Json::object();
            continue;
        }
        Json view = userView(*entry);
        const double mine = scoreOf(scoreText(*entry));
        // The rank is one more than the number of users with a strictly higher score, so ties
        // share it: 90, 80, 80, 70 rank 1, 2, 2, 4. The range query instead gives tied users
        // separate positions.
        int rank = 1;
        for (const auto& [otherUid, other] : users->items())
            if (scoreOf(scoreText(other)) > mine) ++rank;
        view["rank"] = rank;
        out[uid] = std::move(view);
    }
    return out;
}

Json QKModuleDemo::GetUserInfoListByRangeTool(const std::string& rankId, const std::vector<std::string>& rangeIds) const {
    Json out = Json::object();
    const Json* users = QKTools::GetJsonData(rankDataMap, rankId);
    if (!users || !users->is_object() || users->empty()) return out;

    // Each score is parsed once here and kept beside its view, so the sort does not parse text at
    // every comparison.
    std::vector<std::pair<double, Json>> list;
    list.reserve(users->size());
    for (const auto& [uid, entry] : users->items()) list.emplace_back(scoreOf(scoreText(entry)), userView(entry));

    // The channel's own exchange sort, kept because its order of equal scores is what
    // the channel answers (it is not a stable sort).
    const bool logSort = HOLE_DEBUG_TOOLS && logRankSort;
    // Written as i + 1 < size so that nothing is subtracted from an unsigned size.
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        for (size_t j = i + 1; j < list.size(); ++j) {
            if (logSort)
                QKLog::logInfo(TAG, "scorei:" + list[i].second["score"].get<std::string>() +
                                        ",scorej:" + list[j].second["score"].get<std::string>());
            // Highest score first. Equal scores are not swapped with each other, but a swap with a
            // later entry can still reverse them: a:1, b:1, c:2 becomes c, b, a.
            if (list[i].first < list[j].first) {
                std::swap(list[i], list[j]);
                if (logSort) QKLog::logInfo(TAG, "交换");
            }
        }
    }
    // Repeats collapse, and the result follows position order, not request order: "3", "1", "1"
    // gives "1" then "3". Texts such as "0", "01" or a position past the end match nothing.
    const std::set<std::string> wanted(rangeIds.begin(), rangeIds.end());
    for (size_t k = 1; k <= list.size(); ++k) {
        const std::string pos = std::to_string(k);
        // The rank is text here, whereas the lookup by uid gives a number. It must be set before
        // the view is moved out on the next line.
        list[k - 1].second["rank"] = pos;
        if (wanted.count(pos)) out[pos] = std::move(list[k - 1].second);
    }
    return out;
}

void QKModuleDemo::GetUserInfoByIdInRank(const Json& data) {
    const std::string rankId = rankText(data, "rankId");
    const std::string uid = rankText(data, "uid");
    const std::string ud = rankText(data, "userData");
    // Tested before InitRankInfo, so a refused query creates no rank.
    if (uid.empty() || rankId.empty()) {
        rankSend("/c/getUserInfoByIdInRank", {{"code", 0}, {"msg", "uid 为空 或 rankid 未配置"}, {"userData", ud},
                                          {"rankId", rankId}, {"uid", uid}, {"isLast", isLast(data)},
                                          {"userInfo", Json::object()}});
        return;
    }
    InitRankInfo(rankId);
    Json found = GetUserInfoByIdListTool(rankId, {uid});
    // A uid the rank does not hold still answers code 1, with an empty "info".
    rankSend("/c/getUserInfoByIdInRank", {{"code", 1}, {"msg", "success"}, {"userData", ud}, {"isLast", isLast(data)},
                                      {"rankId", rankId}, {"info", found.value(uid, Json::object())}});
}

void QKModuleDemo::GetUserInfoByIdListInRank(const Json& data) {
    const std::string rankId = rankText(data, "rankId");
    const Json uidList = arrayOf(data, "uidList");
    Json r = {{"code", 1}, {"msg", "get success"}, {"userData", rankText(data, "userData")}, {"rankId", rankId},
              {"uidList", uidList}, {"isLast", isLast(data)}};
    if (uidList.empty() || rankId.empty()) {
        r["code"] = 0;
        r["msg"] = "uidList 为空或rankId为空";
        r["userInfoList"] = Json::object();
        rankSend("/c/getUserInfoByIdListInRankResult", r);
        return;
    }
    InitRankInfo(rankId);
    // The results are keyed by the trimmed uids, while "uidList" in the reply keeps the texts as
    // they were sent.
    r["userInfoList"] = GetUserInfoByIdListTool(rankId, texts(uidList));
    rankSend("/c/getUserInfoByIdListInRankResult", r);
}

void QKModuleDemo::GetUserInfoListByRankId(const Json& data) {
    const std::string rankId = rankText(data, "rankId");
    const Json rangeIds = arrayOf(data, "rangeIds");
    Json r = {{"code", 1}, {"msg", "get success"}, {"userData", rankText(data, "userData")}, {"rankId", rankId},
              {"rangeIds", rangeIds}, {"isLast", isLast(data)}};
    if (rankId.empty()) {
        r["code"] = 0;
        r["msg"] = "rankId is empty";
        r["userInfoList"] = Json::array();
        rankSend("/c/getUserInfoListByRankIdResult", r);
        return;
    }
    InitRankInfo(rankId);
    // An empty or missing "rangeIds" is not refused: it answers code 1 with an empty object.
    r["userInfoList"] = GetUserInfoListByRangeTool(rankId, texts(rangeIds));
    rankSend("/c/getUserInfoListByRankIdResult", r);
}

} // namespace QKSDK::Modules::QKModuleDemo
