// The persistent statistics queue.
#include "qksdk/Statis/QKStatisStorage.h"

#include "platform/kestle/Component.h"
#include "platform/kestle/Engine.h"
#include "platform/kestle/Time.h"
#include "qksdk/Tools/QKDDOLSingleton.h"
#include "qksdk/Tools/QKLog.h"
#include "qksdk/Tools/QKStorageManager.h"
#include "qksdk/Tools/QKTools.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace QKSDK::Statis {

using Tools::QKLog;
using Tools::QKStorageManager;

namespace {

// Lives on "DDOL" while the queue has a change to write: writes it after the frame's
// updates, when the app goes to the background, and when the engine shuts down.
class QKStatisStorageSaver : public Tools::QKDDOLSingleton<QKStatisStorageSaver> {
public:
    // Held to the minimum write interval, unlike the two calls below, which write at once because
    // no later frame may come.
    void onAfterFrame() override { QKStatisStorage::flushIfDue(); }
    void onAppPause(bool paused) override {
        if (paused) QKStatisStorage::flush();
    }
    void onRemoved() override { QKStatisStorage::flush(); }
};

// The result is a quoted JSON string with line breaks escaped, so it fits both the stored array
// and a single journal line.
std::string escapedText(const std::string& item) {
    return nlohmann::json(item).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

void QKStatisStorage::Init() {
    QKLog::logInfo(TAG, "QKStatisStorage Init");
    const std::string stored = QKStorageManager::getStorage(storageKey, "[]");
    // An unreadable value leaves the queue empty; it is kept aside before the next save
    // overwrites it.
    auto j = nlohmann::json::parse(stored, nullptr, false);
    if (!j.is_array()) {
        QKLog::logWarning(TAG, "stored statistics queue is unreadable; kept as " + storageKey + "_unreadable");
        QKStorageManager::setStorage(storageKey + "_unreadable", stored);
        return;
    }
    for (const auto& e : j)
        if (e.is_string()) append(e.get<std::string>());
    // Loading goes through append, which also notes each item as a change; without this the items
    // would be written a second time.
    pending_.clear(); // what was read is stored already
    storedBytes_ = stored.size();
    journal_ = Tools::QKJournal(journalPath());
    // Replayed after the stored items are loaded, because its lines are changes to that list.
    readJournal(stored);
}

std::string QKStatisStorage::journalPath() const { return Tools::QKTools::getCacheQKSDKPath(storageKey + ".journal"); }

// Applies the journal to the loaded queue: '+' adds a JSON string and '-' removes that many from
// the front. For an empty queue, +"a", +"b", -1 leaves "b". A line that fits neither form returns
// false.
void QKStatisStorage::readJournal(const std::string& stored) {
    journal_.replay(stored, [this](std::string_view line) {
        if (!line.empty() && line[0] == '+') {
            auto v = nlohmann::json::parse(line.substr(1), nullptr, false);
            if (!v.is_string()) return false;
            append(v.get<std::string>());
            return true;
        }
        if (!line.empty() && line[0] == '-') {
            auto n = Tools::QKTools::parseInteger(line.substr(1));
            if (!n || *n < 0) return false;
            // The count is limited to what is there, as eraseFront does not check it.
            eraseFront(static_cast<std::size_t>(std::min<int64_t>(*n, static_cast<int64_t>(cacheList.size()))));
            return true;
        }
        return false;
    });
    pending_.clear();
}

// cacheList and escaped_ must stay parallel and escapedBytes_ must be the sum of the escaped
// sizes; only this method and eraseFront change them. The cap is left to the callers.
void QKStatisStorage::append(const std::string& item) {
    cacheList.push_back(item);
    escaped_.push_back(escapedText(item));
    escapedBytes_ += escaped_.back().size();
    pending_ += '+';
    pending_ += escaped_.back();
    pending_ += '\n';
}

// Needs n to be no larger than the queue. It does not adjust inFlight_, so each caller that
// removes records has to.
void QKStatisStorage::eraseFront(std::size_t n) {
    if (n == 0) return;
    for (std::size_t i = 0; i < n; ++i) escapedBytes_ -= escaped_[i].size();
    cacheList.erase(cacheList.begin(), cacheList.begin() + static_cast<std::ptrdiff_t>(n));
    escaped_.erase(escaped_.begin(), escaped_.begin() + static_cast<std::ptrdiff_t>(n));
    pending_ += '-';
    pending_ += std::to_string(n);
    pending_ += '\n';
}

void QKStatisStorage::save() {
    dirty_ = true;
    // Without an engine no frame would bring the write, so it happens now. Otherwise the changes
    // of one frame share a single write.
    if (!kestle::Engine::current()) {
        writeNow();
        return;
    }
    QKStatisStorageSaver::Instance(); // makes sure the write comes
}

void QKStatisStorage::flush() {
    // A flush must not create the queue just to find it has nothing to write.
    if (!HasInstance()) return;
    auto& self = Instance();
    if (self.dirty_) self.writeNow();
}

void QKStatisStorage::flushIfDue() {
    if (!HasInstance()) return;
    auto& self = Instance();
    if (!self.dirty_) return;
    const float now = kestle::Time::realtimeSinceStartup();
    // A clock that went back (a new engine) counts as due.
    if (self.written_ && now >= self.lastWrite_ && now - self.lastWrite_ < minWriteIntervalSeconds) return;
    self.writeNow();
}

bool QKStatisStorage::hasPendingWrite() { return HasInstance() && Instance().dirty_; }

void QKStatisStorage::writeNow() {
    // Cleared before writing, because writeWhole sets it again when saving fails.
    dirty_ = false;
    written_ = true;
    lastWrite_ = kestle::Time::realtimeSinceStartup();
    // One byte per record for commas and two for the brackets: "a" and "b" give 6 + 2 + 2 = 10,
    // one more than the text needs.
    const std::size_t size = escapedBytes_ + escaped_.size() + 2;
    // A long queue only appends its changes, until the journal would outgrow the larger of the
    // stored text and journalFromBytes. With both at 80000, a journal of 79000 and 2000 pending,
    // the whole queue is written instead. The append comes last, so it runs only if the other
    // tests pass; if it fails, the whole write follows.
    if (size >= journalFromBytes && journal_.ok() &&
        journal_.bytes() + pending_.size() <= std::max(storedBytes_, journalFromBytes) && journal_.append(pending_)) {
        pending_.clear();
        return;
    }
    writeWhole();
}

void QKStatisStorage::writeWhole() {
    // Joined from each record's escaped form, kept beside it: escaping the whole queue
    // again at each write would dominate. The buffer is kept for the next write.
    text_.clear();
    text_.reserve(escapedBytes_ + escaped_.size() + 2);
    text_ += '[';
    for (std::size_t i = 0; i < escaped_.size(); ++i) {
        if (i) text_ += ',';
        text_ += escaped_[i];
    }
    text_ += ']';
    try {
        QKStorageManager::setStorage(storageKey, text_);
    } catch (const std::exception& e) {
        QKLog::logError(TAG, std::string("saving the statistics queue failed, trying again later: ") + e.what());
        // The pending changes are kept as well, so the next attempt still covers everything.
        dirty_ = true;
        return;
    }
    pending_.clear();
    storedBytes_ = text_.size();
    // Later changes of a long queue go to a journal that continues this text.
    journal_.restart(text_, text_.size() >= journalFromBytes);
}

void QKStatisStorage::trimToCap() {
    if (static_cast<int>(cacheList.size()) <= cap_) return;
    const int drop = static_cast<int>(cacheList.size()) - cap_;
    eraseFront(static_cast<std::size_t>(drop));
    // The dropped records come from the front, where the batch in flight sits. With 100 in flight
    // and 3 dropped, 97 remain for commitBatch to remove; otherwise it would take 3 unsent records
    // too.
    inFlight_ = std::max(0, inFlight_ - drop);
    QKLog::logWarning(TAG, "statistics queue over its cap of " + std::to_string(cap_) + ": dropped the " +
                               std::to_string(drop) + " oldest records");
}

void QKStatisStorage::saveItems(const std::vector<std::string>& items) {
    auto& self = Instance();
    for (const auto& item : items) self.append(item);
    // Trimming once at the end means a list longer than the cap keeps its newest records.
    self.trimToCap();
    self.save();
}

void QKStatisStorage::saveItem(const std::string& item) { saveItems({item}); }

std::vector<std::string> QKStatisStorage::popItems(int num) {
    auto& self = Instance();
    // A negative number counts as 0 and one too large as the whole queue.
    const int n = std::clamp(num, 0, static_cast<int>(self.cacheList.size()));
    std::vector<std::string> out(self.cacheList.begin(), self.cacheList.begin() + n);
    self.eraseFront(static_cast<std::size_t>(n));
    self.inFlight_ = std::max(0, self.inFlight_ - n);
    self.save();
    return out;
}

int QKStatisStorage::cacheNum() { return static_cast<int>(Instance().cacheList.size()); }

// Copies the oldest records and only marks them; they stay queued until commitBatch. While a batch
// is marked, the result is empty, so two uploads cannot carry the same records.
std::vector<std::string> QKStatisStorage::takeBatch(int num) {
    auto& self = Instance();
    if (self.inFlight_ > 0) return {};
    const int n = std::clamp(num, 0, static_cast<int>(self.cacheList.size()));
    self.inFlight_ = n;
    return {self.cacheList.begin(), self.cacheList.begin() + n};
}

void QKStatisStorage::commitBatch() {
    auto& self = Instance();
    const int n = std::min(self.inFlight_, static_cast<int>(self.cacheList.size()));
    self.inFlight_ = 0;
    // Nothing left to remove, for example after the cap dropped the whole batch, so no write is
    // needed.
    if (n == 0) return;
    self.eraseFront(static_cast<std::size_t>(n));
    self.save();
}

// The records never left the queue, so clearing the mark is enough and nothing has to be saved.
void QKStatisStorage::releaseBatch() { Instance().inFlight_ = 0; }

int QKStatisStorage::inFlightCount() { return Instance().inFlight_; }

void QKStatisStorage::setCap(int cap) {
    auto& self = Instance();
    const int c = cap < 1 ? DEFAULT_CAP : cap;
    if (c == self.cap_) return;
    // Set before trimming, because trimToCap reads it.
    self.cap_ = c;
    const auto before = self.cacheList.size();
    self.trimToCap();
    if (self.cacheList.size() != before) self.save();
}

int QKStatisStorage::cap() { return Instance().cap_; }

std::vector<std::string> QKStatisStorage::items() {
    auto& self = Instance();
    return {self.cacheList.begin(), self.cacheList.end()};
}

} // namespace QKSDK::Statis
