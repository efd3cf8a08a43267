#include "qksdk/Tools/QKFrameSaver.h"

#include "platform/kestle/Engine.h"
#include "platform/kestle/Routine.h"
#include "qksdk/Tools/QKDDOLSingleton.h"
#include "qksdk/Tools/QKLog.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <vector>

namespace QKSDK::Tools {

namespace {

const std::string kTag = "Tools/QKFrameSaver";

struct Entry {
    QKFrameSaver::Id id;
    std::string name;
    int order;
    std::function<bool()> write;
    bool dirty = false;
    bool failing = false; // the last write failed (logged once until one succeeds)
};

struct Registry {
    std::vector<Entry> entries; // by rising order, then by age
    QKFrameSaver::Id nextId = 1;
};

Registry& R() {
    static Registry r;
    return r;
}

Entry* find(QKFrameSaver::Id id) {
    auto& v = R().entries;
    auto it = std::find_if(v.begin(), v.end(), [id](const Entry& e) { return e.id == id; });
    return it == v.end() ? nullptr : &*it;
}

// Runs one writer; the entry stays dirty when it fails.
bool writeEntry(QKFrameSaver::Id id) {
    Entry* e = find(id);
    if (!e || !e->dirty) return true;
    e->dirty = false;
    auto write = e->write; // the writer may add or remove entries
    bool ok = false;
    std::string why;
    try {
        ok = write && write();
    } catch (const std::exception& ex) {
        why = std::string(": ") + ex.what();
    }
    if (!(e = find(id))) return ok;
    if (ok) {
        if (e->failing) QKLog::logInfo(kTag, e->name + " written again");
        e->failing = false;
        return true;
    }
    e->dirty = true;
    if (!e->failing) QKLog::logError(kTag, e->name + " was not written" + why + "; trying again at each frame");
    e->failing = true;
    return false;
}

// On "DDOL" while an engine runs: the writes at the end of each frame (after every
// behaviour's onAfterFrame), at pause and at shutdown.
class QKFrameSaverHook : public QKDDOLSingleton<QKFrameSaverHook> {
public:
    void onCreated() override { startRoutine(endOfFrames()); }
    void onAppPause(bool paused) override {
        if (paused) QKFrameSaver::flushAll();
    }
    void onRemoved() override { QKFrameSaver::flushAll(); }

private:
    kestle::Routine endOfFrames() {
        while (true) {
            co_await kestle::endOfFrame();
            QKFrameSaver::flushFrameEnd();
        }
    }
};

} // namespace

QKFrameSaver::Id QKFrameSaver::add(std::string name, int order, std::function<bool()> write) {
    auto& r = R();
    const Id id = r.nextId++;
    auto at = std::upper_bound(r.entries.begin(), r.entries.end(), order,
                               [](int o, const Entry& e) { return o < e.order; });
    r.entries.insert(at, Entry{id, std::move(name), order, std::move(write)});
    return id;
}

void QKFrameSaver::remove(Id id) {
    auto& v = R().entries;
    v.erase(std::remove_if(v.begin(), v.end(), [id](const Entry& e) { return e.id == id; }), v.end());
}

bool QKFrameSaver::markDirty(Id id) {
    Entry* e = find(id);
    if (!e) return true;
    e->dirty = true;
    if (!kestle::Engine::current()) return writeEntry(id);
    try {
        QKFrameSaverHook::Instance(); // makes sure the write comes
    } catch (const std::exception&) {
        return writeEntry(id); // the engine is shutting down: no frame end is coming
    }
    return true;
}

bool QKFrameSaver::isDirty(Id id) {
    const Entry* e = find(id);
    return e && e->dirty;
}

void QKFrameSaver::discard(Id id) {
    if (Entry* e = find(id)) e->dirty = false;
}

bool QKFrameSaver::flush(Id id) { return writeEntry(id); }

namespace {
// Walked in order by index, not from a copy: the storage a writer dirties (the
// preferences under the record) comes later in the list and is written in this same
// pass.
bool flushOrders(int from, int to) {
    bool all = true;
    auto& v = R().entries;
    for (std::size_t i = 0; i < v.size(); ++i)
        if (v[i].dirty && v[i].order >= from && v[i].order < to) all = writeEntry(v[i].id) && all;
    return all;
}
constexpr int kNoOrder = std::numeric_limits<int>::max();
} // namespace

bool QKFrameSaver::flushRecordData() { return flushOrders(std::numeric_limits<int>::min(), ORDER_DOCUMENT); }
bool QKFrameSaver::flushFrameEnd() { return flushOrders(ORDER_DOCUMENT, kNoOrder); }
bool QKFrameSaver::flushAll() { return flushOrders(std::numeric_limits<int>::min(), kNoOrder); }

} // namespace QKSDK::Tools
