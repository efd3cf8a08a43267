/*
 * Collects statistics records in a queue that survives restarts and uploads them in batches over
 * HTTP. Each event function passes its values to insertToCacheList(), which adds the time and the
 * player's ids, saves the queue and either flushes or starts the timer. A batch moves from
 * _postCachedList to inFlight_ while its request runs, then is dropped on success or queued again
 * on failure. setUploadParams() has to supply the ids first, since it enables the queue and runs
 * init().
 */
#include "services/statistics/GameStatisticsHttp.h"

#include "framework/record/FileRecord.h"
#include "framework/res/QKWebRequest.h"
#include "framework/utils/Tools.h"
#include "platform/kestle/Application.h"
#include "platform/kestle/Log.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// One shape serves both the save record and the upload, and loadQueue() checks for exactly these
// two members, so a change here must be made there too.
Json itemJson(const GameStatisticsHttp::CachedItem& it) {
    Json j = Json::object();
    j["typeid"] = it.typeId;
    j["updata"] = it.updata;
    return j;
}

const char* flag(bool b) { return b ? "1" : "0"; }

} // namespace

void GameStatisticsHttp::setUploadParams(const std::string& statisticsId_, const std::string& channelId_,
                                         const std::string& uid, const std::string& md5) {
    statisticsId = statisticsId_;
    channelId = channelId_;
    updataUid = uid;
    updataMd5 = md5;
    // The values are stored even when incomplete, but nothing is enabled until all three ids are
    // present. An empty md5 does not hold it back.
    if (statisticsId.empty() || channelId.empty() || updataUid.empty()) return;
    enable = true;
    if (!inited_) init();
}

void GameStatisticsHttp::init() {
    if (inited_) return;
    inited_ = true;
    // The timer is set up before the queue is loaded, because the flush below can lead to an
    // upload whose answer starts it.
    _uploadTimer = Timer(RETRY_DELAY, 1, Timer::Callback([] { flushCache(); }), {}, false);
    loadQueue();
    if (!_postCachedList.empty()) flushCache();
}

void GameStatisticsHttp::loadQueue() {
    auto text = FileRecord::getData(KEY_ARR_DATA);
    if (!text || text->empty()) return;
    try {
        auto j = Json::parse(*text);
        if (!j.is_array()) throw std::runtime_error("not a JSON array");
        // All or nothing: one malformed element throws, and the elements read before it are
        // discarded with this local queue.
        std::deque<CachedItem> q;
        for (const auto& e : j) {
            if (!e.is_object() || !e.contains("typeid") || !e["typeid"].is_string() || !e.contains("updata") ||
                !e["updata"].is_array())
                throw std::runtime_error("an element is not {\"typeid\": text, \"updata\": [texts]}");
            CachedItem it;
            it.typeId = e["typeid"].get<std::string>();
            for (const auto& v : e["updata"]) {
                if (!v.is_string()) throw std::runtime_error("a record value is not a text");
                it.updata.push_back(v.get<std::string>());
            }
            q.push_back(std::move(it));
        }
        _postCachedList = std::move(q);
    } catch (const std::exception& e) {
        kestle::Log::warning(std::string("GameStatisticsHttp: ") + KEY_ARR_DATA + " unreadable, queue starts empty: " +
                             e.what());
    }
}

std::string GameStatisticsHttp::savedQueueText() {
    // Records in flight are saved too, ahead of the waiting ones, so a batch still without an
    // answer when the game closes is loaded and sent again at the next start.
    Json arr = Json::array();
    for (const auto& it : inFlight_) arr.push_back(itemJson(it));
    for (const auto& it : _postCachedList) arr.push_back(itemJson(it));
    return arr.dump();
}

void GameStatisticsHttp::saveQueue() { FileRecord::setData(KEY_ARR_DATA, savedQueueText()); }

void GameStatisticsHttp::insertToCacheList(int type, std::vector<std::string> elements) {
    if (!enable) {
        kestle::Log::info("统计不可用");
        return;
    }
    // Records in flight count towards the limit because a failed upload puts them back. A full
    // queue refuses the new record and keeps the old ones.
    if (_postCachedList.size() + inFlight_.size() >= MAX_CACHED) {
        kestle::Log::warning("GameStatisticsHttp: queue full (" + std::to_string(MAX_CACHED) + "), record refused");
        return;
    }
    CachedItem it;
    // For example, statisticsId "abc" and type 7 give "abc-7".
    it.typeId = statisticsId + "-" + std::to_string(type);
    it.updata.reserve(elements.size() + 3);
    // Time, uid and md5 are fixed at this point, so a record keeps them through retries and later
    // changes of the upload parameters.
    it.updata.push_back(Tools::formatFullTime());
    it.updata.push_back(updataUid);
    it.updata.push_back(updataMd5);
    for (auto& e : elements) it.updata.push_back(std::move(e));
    _postCachedList.push_back(std::move(it));
    // Saved before any upload starts, so the new record is already stored if the game ends during
    // the request.
    saveQueue();
    // Exactly FLUSH_AT records still wait for the timer; one more triggers the flush. During an
    // upload that flush does nothing, and the answer takes care of the rest.
    if (_postCachedList.size() > FLUSH_AT) flushCache();
    else _uploadTimer.start();
}

void GameStatisticsHttp::flushCache() {
    if (updataUid.empty()) {
        kestle::Log::warning("未设置上传参数.");
        return;
    }
    // One upload at a time: its answer restarts the timer when records remain.
    if (uploading_) return;
    upload();
}

void GameStatisticsHttp::upload() {
    if (_postCachedList.empty()) return;
    size_t n = std::min(_postCachedList.size(), BATCH_SIZE);
    // The moved-from items stay in the queue until the erase below removes the same n. The saved
    // text needs no update, as it covers both containers in this order.
    inFlight_.assign(std::make_move_iterator(_postCachedList.begin()),
                     std::make_move_iterator(_postCachedList.begin() + static_cast<std::ptrdiff_t>(n)));
    _postCachedList.erase(_postCachedList.begin(), _postCachedList.begin() + static_cast<std::ptrdiff_t>(n));
    Json batch = Json::array();
    for (const auto& it : inFlight_) batch.push_back(itemJson(it));
    // Set before the request is posted, so an answer delivered within the call could still clear
    // it.
    uploading_ = true;
    if (!QKWebRequest::Inst) QKWebRequest::Init();
    // The answer compares this copy with the current value. reset() raises the counter, so a late
    // answer from before it cannot touch the new state.
    int gen = generation_;
    QKWebRequest::Inst->PostRequest(MULT_UPLOAD_SERVER_URL, QKWebRequest::Form{{"updata", batch.dump()}},
                                    [gen](bool ok, const std::string&) {
                                        if (gen != generation_) return;
                                        uploading_ = false;
                                        if (ok) {
                                            // Cleared before saving, so the delivered records also
                                            // leave the save record.
                                            inFlight_.clear();
                                            saveQueue();
                                            if (!_postCachedList.empty()) _uploadTimer.start();
                                            return;
                                        }
                                        // Failed records go behind those that arrived meanwhile:
                                        // with A and B in flight and C waiting, the queue becomes
                                        // C, A, B.
                                        for (auto& it : inFlight_) _postCachedList.push_back(std::move(it));
                                        inFlight_.clear();
                                        saveQueue();
                                        _uploadTimer.start();
                                        kestle::Log::warning("tallisor fail.");
                                    });
}

void GameStatisticsHttp::onGameStart() {
    insertToCacheList(TYPE_GAME_START,
                      {"IMSI", "ICCID", "zeph903", "zeph903", "", channelId, "1.0.0", "android.ver", "gameStart"});
}

void GameStatisticsHttp::onAddItemAmount(const std::string& itemId, const std::string& amountDelta,
                                         const std::string& reason, bool bGuiding) {
    // After the three leading values, ("5", "10", "shop", false) gives "5", "1", "10", "shop",
    // "1.0.0", "sdk.ver", the channel id and "0". The order is the record's format, as the values
    // carry no names.
    insertToCacheList(TYPE_CURRENCY_INFO,
                      {itemId, "1", amountDelta, reason, "1.0.0", "sdk.ver", channelId, flag(bGuiding)});
}

void GameStatisticsHttp::onSubItemAmount(const std::string& itemId, const std::string& amountDelta,
                                         const std::string& reason, bool bGuiding) {
    insertToCacheList(TYPE_CURRENCY_INFO,
                      {itemId, "0", amountDelta, reason, "1.0.0", "sdk.ver", channelId, flag(bGuiding)});
}

void GameStatisticsHttp::onCommonEvent(int eventId, const std::string& p1, const std::string& p2, bool bGuiding) {
    insertToCacheList(TYPE_CUSTOM_EVENT,
                      {std::to_string(eventId), p1, p2, "1.0.0", "sdk.ver", channelId, flag(bGuiding)});
}

void GameStatisticsHttp::onVideoPointEvent(const std::string& statisId, const std::string& state, bool bGuiding) {
    insertToCacheList(TYPE_VIDEO_POINT_SWITCH_INFO,
                      {statisId, state, "1.0.0", "sdk.ver", channelId, flag(bGuiding)});
}

void GameStatisticsHttp::logAllData() {
    // This path keeps no tally of its own: the block is empty.
    std::string text = "--- statistics start ---\n--- statistics end ---\n";
    kestle::Log::info("--- statistics start ---");
    kestle::Log::info("--- statistics end ---");
    auto path = std::filesystem::path(kestle::Application::persistentDataPath()) / "statistics.txt";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << text;
    // Tested again after writing, so one warning covers both a file that did not open and a write
    // that failed.
    if (!out) kestle::Log::warning("GameStatisticsHttp: cannot write " + path.string());
}

// Clears the memory only: the saved queue stays and is loaded by the next init(), which the
// cleared inited_ allows to run again.
void GameStatisticsHttp::reset() {
    _uploadTimer.stop();
    _uploadTimer = Timer();
    enable = false;
    updataUid.clear();
    channelId.clear();
    statisticsId.clear();
    updataMd5.clear();
    _postCachedList.clear();
    inFlight_.clear();
    uploading_ = false;
    inited_ = false;
    ++generation_;
}
