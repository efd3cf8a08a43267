/*
 * Turns game events into flat lists of optional texts and passes them to the SDK bridge. The event
 * functions build a list, send() appends the guide flag and the caller's extras, and
 * postTallisor() drops, holds, or tallies and forwards it. Lists stopped by the gate wait in a
 * queue until releaseHeld() runs them through postTallisor() again. Once-only ids are kept in
 * memory and in the save record, so init() has to load them before statisCommonEventOnce() can
 * recognise ids from an earlier run.
 */
#include "services/statistics/GameStatistics.h"

#include <deque>

#include "services/sdk/SdkBridge.h"

#include "framework/record/FileRecord.h"
#include "framework/view/ViewServiceHooks.h"
#include "platform/kestle/Log.h"

#include <cstdlib>
#include <memory>

#include <nlohmann/json.hpp>

namespace {

std::function<bool()>& guideProbe() {
    static std::function<bool()> p;
    return p;
}

bool g_initialised = false;

} // namespace

void GameStatistics::init() {
    g_initialised = true;
    // The hooks carry no extra values, so the default empty userParams applies and these lists end
    // with the guide flag.
    ViewServiceHooks::statisOnStageStart = [](const std::string& stageName, const std::string& reason) {
        statisOnStageStart(stageName, reason);
    };
    ViewServiceHooks::statisOnStageEnd = [](const std::string& stageName, const std::string& result,
                                            const std::string& reason) { statisOnStageEnd(stageName, result, reason); };
    auto text = FileRecord::getData(KEY_STATISTICS);
    if (!text || text->empty()) return;
    try {
        auto j = nlohmann::json::parse(*text);
        // Valid JSON of another shape, such as [1], takes the same path as broken text through the
        // catch below.
        if (!j.is_object()) throw std::runtime_error("not a JSON object");
        // The map is filled aside and moved in at the end, so onceEventId never holds half a
        // record. Only the keys matter; the stored values are ignored.
        std::map<std::string, int> ids;
        for (auto& [id, v] : j.items()) ids[id] = 1;
        onceEventId = std::move(ids);
    } catch (const std::exception& e) {
        // The once-only events are then sent again; the stored text is replaced at the next one.
        kestle::Log::warning(std::string("GameStatistics: ") + KEY_STATISTICS + " unreadable: " + e.what());
        onceEventId.clear();
    }
}

bool GameStatistics::isGuiding() {
    // Without a probe of its own, the guide's answer to the panels is used.
    auto& p = guideProbe();
    return p ? p() : ViewServiceHooks::guideRunning();
}

void GameStatistics::setGuideProbe(std::function<bool()> probe) { guideProbe() = std::move(probe); }

bool GameStatistics::initialised() { return g_initialised; }

namespace {
// A deque, because the oldest list leaves at the front while new ones join at the back.
std::deque<GameStatistics::List>& held() {
    static std::deque<GameStatistics::List> h;
    return h;
}
} // namespace

void GameStatistics::reset() {
    g_initialised = false;
    enable = true;
    onceEventId.clear();
    test_data.clear();
    guideProbe() = nullptr;
    sendGate = nullptr;
    held().clear();
}

void GameStatistics::send(List list, const Params& userParams) {
    // The flag is read when the event happens, so a held list keeps the guide state of that
    // moment, not of its release.
    list.emplace_back(isGuiding() ? "1" : "0");
    if (userParams)
        for (const auto& p : *userParams) list.emplace_back(p);
    postTallisor(list);
}

size_t GameStatistics::heldCount() { return held().size(); }

void GameStatistics::releaseHeld() {
    std::deque<List> lists;
    // The queue is emptied before sending because postTallisor() may put lists back. If the gate
    // still says no, each one is held again in the same order; looping over held() itself would
    // change the deque during iteration.
    lists.swap(held());
    for (const auto& l : lists) postTallisor(l);
}

void GameStatistics::postTallisor(const List& data) {
    // A disabled list is dropped before the gate is asked: it is neither held nor counted.
    if (!enable) return;
    if (sendGate && !sendGate()) {
        // With 500 lists held, the next one pushes out the first, so the size stays at 500.
        if (held().size() >= kMaxHeld) held().pop_front();
        held().push_back(data);
        return;
    }
    // The tally key joins the values with "-", a null counting as empty text: {"buyAction", null,
    // "x"} gives "buyAction--x". Held lists are counted when they finally pass the gate, so none
    // is counted twice.
    std::string key;
    for (size_t i = 0; i < data.size(); ++i) {
        if (i) key += "-";
        key += data[i].value_or("");
    }
    ++test_data[key];
    nlohmann::ordered_json arr = nlohmann::ordered_json::array();
    // Null stays distinct from "" on the wire, unlike in the tally key.
    for (const auto& v : data) arr.push_back(v ? nlohmann::ordered_json(*v) : nlohmann::ordered_json(nullptr));
    SdkBridge::sendToSdk(CMD_POST_TALLISOR, arr);
}

void GameStatistics::statisOnStageStart(const Text& stageName, const Text& reason, const Params& userParams) {
    send({"levelStart", stageName, reason}, userParams);
}

void GameStatistics::statisOnStageEnd(const Text& stageName, const Text& result, const Text& reason,
                                      const Params& userParams) {
    send({"levelComplete", stageName, result, reason, "0", "0", "0", "0", "0"}, userParams);
}

void GameStatistics::statisOnAddItemAmount(const Text& itemId, int64_t amountDelta, const Text& reason,
                                           const Params& userParams) {
    // The third value gives the direction, "1" for gained and "0" for spent in
    // statisOnSubItemAmount(). The amount keeps whatever sign the caller passed.
    send({"coinChange", itemId, "1", std::to_string(amountDelta), reason}, userParams);
}

void GameStatistics::statisOnSubItemAmount(const Text& itemId, int64_t amountDelta, const Text& reason,
                                           const Params& userParams) {
    send({"coinChange", itemId, "0", std::to_string(amountDelta), reason}, userParams);
}

void GameStatistics::statisOnItemBought(const Text& shopId, int64_t amount, const Text& reason,
                                        const Params& userParams) {
    // The amount goes out without its sign, so -3 and 3 both give "3". A missing shopId is sent as
    // "" here, not as null.
    send({"itemBuy", shopId.value_or(""), std::to_string(amount < 0 ? -amount : amount), reason}, userParams);
}

void GameStatistics::statisOnBuyAction(const Text& reason, const Text& shopName, const Text& result,
                                       const Params& userParams) {
    send({"buyAction", reason, shopName, result}, userParams);
}

void GameStatistics::statisCommonEvent(const Text& id, const Text& param1, const Text& param2,
                                       const Params& userParams) {
    send({"commonEvent", id, param1, param2}, userParams);
}

void GameStatistics::statisVideoPointEvent(const Text& adStatisticsId, const Text& state, const Params& userParams) {
    send({"videoPointEvent", adStatisticsId, state}, userParams);
}

void GameStatistics::statisCommonEventOnce(const std::string& id) {
    if (onceEventId.count(id)) return;
    // The id is marked and saved before the event goes out, so a second call returns at the check
    // above, even after a restart.
    onceEventId[id] = 1;
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (auto& [k, v] : onceEventId) j[k] = v;
    FileRecord::setData(KEY_STATISTICS, j.dump());
    statisCommonEvent(id, "0", "0");
}

void GameStatistics::logAllData() {
    kestle::Log::info("--- statistics start ---");
    for (const auto& [key, count] : test_data) // std::map: keys already sorted
        kestle::Log::info("[" + key + "] [" + std::to_string(count) + "]");
    kestle::Log::info("--- statistics end ---");
}
