// QKStatisStorage: the persistent queue of statistics records (each a record's JSON
// text, oldest first), stored through QKStorageManager under "QKStatis_Storage_Key" as
// a JSON array of texts.
//
// Every change marks the queue for saving. Writes are coalesced: a change is written
// after the updates of its frame, at most one write per frame and none sooner than
// minWriteIntervalSeconds (real time) after the previous one; a pending change is
// written at once when the app goes to the background or quits (the engine shuts
// down). A burst of events thus costs one write; a crash in the foreground loses at
// most the changes of the last interval. Without a running engine each change is
// written at once. flush() writes a pending change now. A write that fails (a full
// disk) is logged and tried again after the interval.
//
// A short queue (stored text under journalFromBytes, 64 KB) is written whole. A long
// one is not rewritten for each change: the changes since the last whole write are
// appended to a journal file in the SDK's folder
// (P + "/qksdk/QKStatis_Storage_Key.journal", one line per change: "+" and a record as
// a JSON string, or "-" and the number of records removed from the front), and the queue is written whole again once the
// journal is as long as the stored queue. The journal's first line holds a hash of the
// stored text it continues ("#" and 16 hex digits): at start it is replayed over that
// text only, so a journal left by a crash after a whole write is ignored, and a torn
// last line is dropped.
//
// An upload takes a batch from the front with takeBatch(): the batch stays stored
// until commitBatch() (the service accepted it) removes it, so a crash or a failed send
// loses nothing; releaseBatch() after a failure leaves it at the front, ahead of newer
// records. Only one batch is out at a time.
//
// The queue has a cap (setCap); appending past it drops the oldest records with a
// warning, in-flight ones included (a later commit then removes only what is left).
#pragma once
#include "qksdk/Tools/QKJournal.h"
#include "qksdk/Tools/QKSingleton.h"

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace QKSDK::Statis {

class QKStatisStorage : public Tools::QKSingleton<QKStatisStorage> {
public:
    static inline const std::string TAG = "Statis/QKStatisStorage";
    static constexpr int DEFAULT_CAP = 20000;
    static constexpr float DEFAULT_MIN_WRITE_INTERVAL = 1.0f;
    static constexpr std::size_t DEFAULT_JOURNAL_FROM = 64 * 1024;
    // Stored text size from which changes go to the journal (benchmarks compare whole
    // writes by setting it out of reach).
    static inline std::size_t journalFromBytes = DEFAULT_JOURNAL_FROM;
    // Real time between two writes of the queue at least (0: once per frame).
    static inline float minWriteIntervalSeconds = DEFAULT_MIN_WRITE_INTERVAL;

    const std::string storageKey = "QKStatis_Storage_Key";

    // Appends at the end and saves.
    static void saveItems(const std::vector<std::string>& items);
    static void saveItem(const std::string& item);
    // Removes and returns the first min(num, count) records and saves.
    static std::vector<std::string> popItems(int num);
    static int cacheNum();
    // Writes the queue now when it changed since the last write.
    static void flush();
    // The end-of-frame write: a pending change once the interval since the last passed.
    static void flushIfDue();
    static bool hasPendingWrite();

    // The first min(num, count) records, marked as in flight; empty while another batch
    // is out (or the queue is empty).
    static std::vector<std::string> takeBatch(int num);
    // The in-flight batch was delivered: removes what is left of it and saves.
    static void commitBatch();
    // The in-flight batch failed: it stays at the front.
    static void releaseBatch();
    static int inFlightCount();

    // Records kept at most; a value below 1 means DEFAULT_CAP. Trims at once.
    static void setCap(int cap);
    static int cap();

    // A copy of the queue, oldest first (tests, debug panel).
    static std::vector<std::string> items();

protected:
    void Init() override;

private:
    friend class Tools::QKSingleton<QKStatisStorage>;
    QKStatisStorage() = default;
    void save();
    void writeNow();
    void writeWhole();
    void readJournal(const std::string& stored);
    std::string journalPath() const;
    void trimToCap();
    void append(const std::string& item);
    void eraseFront(std::size_t n);

    std::deque<std::string> cacheList;
    std::deque<std::string> escaped_; // each record as a JSON string literal, for save()
    std::size_t escapedBytes_ = 0;    // their sizes summed
    std::string pending_;             // journal lines of the changes not yet written
    Tools::QKJournal journal_{""};
    std::size_t storedBytes_ = 0;     // the stored text's size at the last whole write
    int inFlight_ = 0;
    int cap_ = DEFAULT_CAP;
    bool dirty_ = false;
    bool written_ = false;  // a write happened in this process
    float lastWrite_ = 0;   // kestle::Time::realtimeSinceStartup of the last write
    std::string text_;      // the stored text, rebuilt in place at each write
};

} // namespace QKSDK::Statis
