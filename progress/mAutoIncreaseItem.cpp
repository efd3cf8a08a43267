// mAutoIncreaseItem: regeneration steps, caps, ad pauses and the daily refill.
#include "progress/mAutoIncreaseItem.h"

#include "progress/ProgressServiceHooks.h"
#include "progress/ProgressSupport.h"
#include "progress/mgrGameSaveInfo.h"
#include "progress/ProgressTables.h"
#include "progress/mItem.h"

#include "framework/const/ITEM_CHANGE_REASON.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/Log.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <limits>

namespace sup = progress::support;
namespace tbl = progress::tables;
using ojson = nlohmann::ordered_json;

// Turns elapsed wall-clock seconds into items in the bag. Each timer in m_data marks the second
// from which the next step counts; a refresh pays the whole steps since then through
// mItem::addItem and moves the timer on. The bag asks for a refresh when it reads an amount, so
// the two classes call each other and lock_tag breaks the circle. Loading has to come first,
// because refreshing and pausing skip items without a timer. Pause marks sit in m_dataPaused, in
// memory only, and a resume shifts the timer by the paused span.
mAutoIncreaseItem* mAutoIncreaseItem::Inst = nullptr;
// True while a refresh runs. The refresh calls addItem, which reads the amount and asks for a
// refresh again; that inner request returns at once instead of recursing.
bool mAutoIncreaseItem::lock_tag = false;

namespace {
constexpr int kNoCap = std::numeric_limits<int32_t>::max();

// The flag is the reverse of the bag's bDisableRefresh: true lets the bag top the item up first,
// false reads the stored amount. Without a bag the answer is 0.
int bagAmount(const std::string& itemId, bool refresh) {
    return mItem::Inst ? mItem::Inst->getItemAmount(itemId, !refresh) : 0;
}

// For a mode item a custom time of 1 or more replaces either table column: with a column value of
// 300 and a custom time of 60 it steps every 60 seconds, while a custom time of 0 leaves 300.
int stepSeconds(const db_d::auto_increase_db& row) {
    int step = tbl::copIncreaseDeltaSwitch() == 1 ? row.increaseDeltaCop : row.increaseDelta;
    if (row.bModeItem) {
        int custom = tbl::copCustomModeRecoverTime();
        if (custom >= 1) step = custom;
    }
    return step;
}
} // namespace

KESTLE_COMPONENT(mAutoIncreaseItem) {}

mAutoIncreaseItem::~mAutoIncreaseItem() {
    // Another instance may hold Inst by now, so only the current holder clears it.
    if (Inst == this) Inst = nullptr;
}

void mAutoIncreaseItem::onCreated() {
    Inst = this;
    ProgressServiceHooks::install();
}
void mAutoIncreaseItem::onBegin() { loadRecord(); }
void mAutoIncreaseItem::onRemoved() {
    if (Inst == this) Inst = nullptr;
}

void mAutoIncreaseItem::loadRecord() {
    m_data.clear();
    m_dataPaused.clear();
    int64_t now = sup::nowSecond();

    std::string text = sup::readSave(SAVE_KEY).value_or("");
    if (!text.empty()) {
        try {
            ojson o = ojson::parse(text);
            if (!o.is_object()) throw std::runtime_error("not a JSON object");
            for (auto it = o.begin(); it != o.end(); ++it) {
                const ojson& v = it.value();
                if (!v.is_object()) throw std::runtime_error("timer " + it.key() + " is not an object");
                AutoIncreaseData d;
                // A missing or null time keeps the default 0; only a value of another type counts
                // as unreadable, and that throws away the whole set of timers.
                if (auto t = v.find("time"); t != v.end() && !t->is_null()) {
                    if (!t->is_number_integer()) throw std::runtime_error("timer " + it.key() + " has no readable time");
                    d.time = t->get<int64_t>();
                }
                if (auto a = v.find("added"); a != v.end() && !a->is_null()) {
                    if (!a->is_number_integer() || a->get<int64_t>() < std::numeric_limits<int32_t>::min() ||
                        a->get<int64_t>() > std::numeric_limits<int32_t>::max())
                        throw std::runtime_error("timer " + it.key() + " has no readable added");
                    d.added = a->get<int32_t>();
                }
                m_data.set(it.key(), d);
            }
        } catch (const std::exception& e) {
            kestle::Log::warning(std::string("mAutoIncreaseItem.loadRecord: unreadable timers, starting anew: ") + e.what());
            m_data.clear();
        }
    }

    // Starts as now, so a day value that is missing or not wholly a number counts as today and
    // brings no daily refill.
    autoDayTime = now;
    if (auto day = sup::readSave(DAY_SAVE_KEY); day && !day->empty()) {
        int64_t v = 0;
        auto res = std::from_chars(day->data(), day->data() + day->size(), v);
        if (res.ec == std::errc() && res.ptr == day->data() + day->size()) autoDayTime = v;
    }

    auto rows = tbl::autoIncreaseRows();
    for (const auto& row : rows)
        if (!m_data.contains(row->itemId)) m_data.set(row->itemId, AutoIncreaseData{now, 0});

    if (!sup::isOneDay(autoDayTime, now)) {
        // Stamped before the refills, because reading the bag below can trigger a refresh that
        // saves, and that save writes this day too.
        autoDayTime = now;
        for (const auto& row : rows) {
            if (!row->dayUpdate) continue;
            // Steps already due are paid by this read, so the refill covers only the rest: amount
            // 3 with cap 5 adds 2.
            int amount = bagAmount(row->itemId, true);
            int cap = getMaxCount(row->itemId);
            if (amount < cap && mItem::Inst) {
                mItem::Inst->addItem(row->itemId, cap - amount, ITEM_CHANGE_REASON::AUTO_INCREASE);
                if (auto* d = m_data.find(row->itemId)) d->time = sup::nowSecond();
            }
        }
    }
    saveRecord();
}

void mAutoIncreaseItem::saveRecord() {
    // Written directly: saved on every refill, and ordered JSON objects insert slowly.
    std::string text = "{";
    for (const auto& [id, d] : m_data) {
        if (text.size() > 1) text += ',';
        progress::json::appendKey(text, id);
        text += ":{\"time\":" + std::to_string(d.time) + ",\"added\":" + std::to_string(d.added) + "}";
    }
    text += '}';
    sup::writeSave(SAVE_KEY, text);
    sup::writeSave(DAY_SAVE_KEY, std::to_string(autoDayTime));
}

void mAutoIncreaseItem::refresh(const std::optional<std::string>& itemId) {
    // A request made during a refresh is dropped, not queued.
    if (lock_tag) return;
    lock_tag = true;
    // Cleared on every way out, so one failing refresh cannot stop all later ones.
    struct Unlock {
        ~Unlock() { mAutoIncreaseItem::lock_tag = false; }
    } unlock;

    auto one = [this](const std::string& id) {
        AutoIncreaseData* d = m_data.find(id);
        if (!d) return;
        if (getItemAdPauseRefreshTimeDiff(id) > 0) return;
        int64_t t = refreshItemTime(id, d->time);
        d = m_data.find(id); // the bag's add may have touched the timers
        // A result of -1 means no step was paid, and an equal time means nothing moved; neither is
        // worth a save.
        if (d && t >= 0 && t != d->time) {
            d->time = t;
            saveRecord();
        }
    };
    if (itemId) {
        one(*itemId);
    } else {
        for (const auto& id : m_data.keys()) one(id);
    }
}

// Pays whole steps and keeps the remainder. With step 300, one item per step, lastTime 1000, now
// 1700, amount 2 and cap 5, n is 2, two items are added and 1600 is returned, so the last 100
// seconds count towards the next step.
int64_t mAutoIncreaseItem::refreshItemTime(const std::string& itemId, int64_t lastTime) {
    if (sup::nowSecond() <= lastTime) return -1;
    int a = bagAmount(itemId, false);
    int b = getMaxCount(itemId);
    // A full item keeps its old timer; tryForceRefreshTime restarts it when something is about to
    // be spent.
    if (a >= b) return -1;
    auto row = tbl::autoIncreaseRow(itemId);
    if (!row) return -1;
    int64_t s = stepSeconds(*row);
    int64_t now = sup::nowSecond();
    if (lastTime + s > now) return -1;
    const AutoIncreaseData* d = m_data.find(itemId);
    int64_t k = static_cast<int64_t>(row->increaseCount) + (d ? d->added : 0);
    // A step of 0 or less gives n = 0, which avoids the division, adds nothing and returns
    // lastTime unchanged.
    int64_t n = s > 0 ? (now - lastTime) / s : 0;
    // 64-bit throughout, saturating: a long absence times a large step must not wrap.
    int64_t v;
    // Dividing tests the product without computing it, and using half the range leaves room to add
    // a.
    if (k != 0 && n > (std::numeric_limits<int64_t>::max() / 2) / (k < 0 ? -k : k))
        v = k > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    else
        v = a + n * k;
    int64_t amount;
    int64_t newTime;
    // Past the cap the surplus and the remainder are dropped: amount 4, cap 5 and three steps add
    // 1 and restart the timer at now.
    if (v > b) {
        amount = b;
        newTime = now;
    } else {
        amount = v;
        newTime = lastTime + n * s;
    }
    if (amount > a && mItem::Inst)
        mItem::Inst->addItem(itemId, static_cast<int>(std::min<int64_t>(amount - a, kNoCap)),
                             ITEM_CHANGE_REASON::AUTO_INCREASE);
    return newTime;
}

// A positive maxAmount wins; otherwise the amount held of maxCheckItemId is the cap, so holding
// none of that item stops the refill.
int mAutoIncreaseItem::getMaxCount(const std::string& itemId) {
    auto row = tbl::autoIncreaseRow(itemId);
    if (row && row->maxAmount > 0) return row->maxAmount;
    if (row && !row->maxCheckItemId.empty()) {
        if (row->maxCheckItemId == itemId) return kNoCap; // an item cannot cap itself
        return bagAmount(row->maxCheckItemId, true);
    }
    return kNoCap;
}

int64_t mAutoIncreaseItem::getNextTime(const std::string& itemId) {
    const AutoIncreaseData* d = m_data.find(itemId);
    if (!d) return 0;
    auto row = tbl::autoIncreaseRow(itemId);
    if (!row) return 0;
    // During a pause the result moves along with the clock. Time 1000, step 300 and a pause at
    // 1100 give 1350 at second 1150, still 200 seconds away.
    return d->time + stepSeconds(*row) + getItemAdPauseRefreshTimeDiff(itemId);
}

int mAutoIncreaseItem::getIncreaseDelta(const std::string& itemId) {
    if (!m_data.contains(itemId)) return 0;
    auto row = tbl::autoIncreaseRow(itemId);
    return row ? stepSeconds(*row) : 0;
}

int64_t mAutoIncreaseItem::getItemAdPauseRefreshTimeDiff(const std::string& itemId) {
    const int64_t* p = m_dataPaused.find(itemId);
    // resumeOne leaves 0 in the entry to mean not paused.
    if (!p || *p == 0) return 0;
    int64_t diff = sup::nowSecond() - *p;
    return diff > 0 ? diff : 0;
}

void mAutoIncreaseItem::pauseOne(const std::string& itemId) {
    if (!m_data.contains(itemId)) return;
    auto row = tbl::autoIncreaseRow(itemId);
    if (!row || !row->bAdPause) return;
    m_dataPaused.set(itemId, sup::nowSecond());
}

void mAutoIncreaseItem::pauseAdRefresh(const std::optional<std::string>& itemId) {
    if (itemId) {
        pauseOne(*itemId);
        return;
    }
    for (const auto& id : m_data.keys()) pauseOne(id);
}

void mAutoIncreaseItem::resumeOne(const std::string& itemId) {
    auto row = tbl::autoIncreaseRow(itemId);
    int64_t* p = m_dataPaused.find(itemId);
    if (!row || !row->bAdPause || !p) return;
    AutoIncreaseData* d = m_data.find(itemId);
    if (*p != 0 && d) {
        int64_t now = sup::nowSecond();
        int64_t diff = now - *p;
        // Shifts the timer by the paused span: time 1000, paused at 1100, resumed at 1160 gives
        // 1060, so 100 seconds have still been counted. The timer is held below now in case it was
        // restarted during the pause.
        d->time = d->time + diff < now ? d->time + diff : now - 1;
        saveRecord();
    }
    *p = 0;
}

void mAutoIncreaseItem::resumeAdRefresh(const std::optional<std::string>& itemId) {
    if (itemId) {
        resumeOne(*itemId);
        return;
    }
    for (const auto& id : m_data.keys()) resumeOne(id);
}

// mItem::subItem calls this before it lowers the amount. Without the restart, the time spent at
// the cap would be paid out right after the first item was used.
void mAutoIncreaseItem::tryForceRefreshTime(const std::string& itemId) {
    AutoIncreaseData* d = m_data.find(itemId);
    if (!d) return;
    if (bagAmount(itemId, false) >= getMaxCount(itemId)) d->time = sup::nowSecond();
}

void mAutoIncreaseItem::resetTime(const std::string& itemId) {
    if (AutoIncreaseData* d = m_data.find(itemId)) d->time = sup::nowSecond();
}

void mAutoIncreaseItem::setPauseTime(const std::string& itemId, int64_t pauseTime) {
    int64_t* p = m_dataPaused.find(itemId);
    if (!p) return;
    *p = pauseTime;
    saveRecord();
}
