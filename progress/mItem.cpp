// mItem: the bag, its saved form and the change message.
#include "progress/mItem.h"

#include "progress/ItemChangeEvent.h"
#include "progress/mgrGameSaveInfo.h"
#include "progress/ProgressServiceHooks.h"
#include "progress/ProgressStatistics.h"
#include "progress/ProgressSupport.h"
#include "progress/ProgressTables.h"
#include "progress/mAutoIncreaseItem.h"

#include "framework/event/BASE_MSG.h"
#include "framework/pool/Pool.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/Log.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace sup = progress::support;
namespace tbl = progress::tables;
using ojson = nlohmann::ordered_json;

// Keeps one amount per item id and passes each change through the same sequence: read the old
// amount, store the new one, save the whole bag, then send ITEM_CHANGE. Saving precedes the
// message, so a listener that reads the bag or throws finds the change already stored. A plain
// read first runs mAutoIncreaseItem::refresh, which may call addItem, so reading an amount can
// itself change the bag and send a message. The configured item rows decide what a fresh bag
// contains and which ids can be added.
mItem* mItem::Inst = nullptr;

namespace {

// Held in 64 bits so that sums and products compared with it are computed without 32-bit overflow.
constexpr int64_t kMaxAmount = std::numeric_limits<int32_t>::max();

// Change records come from the object pool and go back after delivery.
std::shared_ptr<ItemChangeEvent> takeEvent() { return Pool::Inst().getByKey<ItemChangeEvent>(mItem::POOL_KEY, true); }
void putEvent(std::shared_ptr<ItemChangeEvent> e) { Pool::Inst().putByKey(mItem::POOL_KEY, e); }

// Sends the pooled record and returns it to the pool once delivery is over, also when
// a listener throws past the bus.
void sendPooled(const std::shared_ptr<ItemChangeEvent>& e) {
    struct Return {
        std::shared_ptr<ItemChangeEvent> e;
        ~Return() { putEvent(std::move(e)); }
    } ret{e};
    // Listeners must copy what they need during this call, because the record goes back to the
    // pool as soon as it returns.
    sup::postNow(BASE_MSG::ITEM_CHANGE, e);
}

} // namespace

KESTLE_COMPONENT(mItem) {}

mItem::~mItem() {
    if (Inst == this) Inst = nullptr;
}

void mItem::onCreated() {
    Inst = this;
    ProgressServiceHooks::install();
}
void mItem::onBegin() { loadRecord(); }
void mItem::onRemoved() {
    if (Inst == this) Inst = nullptr;
}

void mItem::loadRecord() {
    m_data.clear();
    bool read = sup::loadSave(SAVE_KEY, "mItem.loadRecord error:", [this](const std::string& text) {
        ojson o = ojson::parse(text);
        if (!o.is_object()) throw std::runtime_error("the bag is not a JSON object");
        for (auto it = o.begin(); it != o.end(); ++it) {
            const ojson& v = it.value();
            RecoreItemInfo info;
            if (!v.is_object()) throw std::runtime_error("item " + it.key() + " is not an object");
            // A missing or null amount stays 0. The range is tested on the 64-bit value, before it
            // is narrowed to 32 bits.
            if (auto a = v.find("amount"); a != v.end() && !a->is_null()) {
                if (!a->is_number_integer() || a->get<int64_t>() < std::numeric_limits<int32_t>::min() ||
                    a->get<int64_t>() > kMaxAmount)
                    throw std::runtime_error("item " + it.key() + " has no readable amount");
                info.amount = a->get<int32_t>();
            }
            if (auto r = v.find("bRepeated"); r != v.end() && !r->is_null()) {
                if (!r->is_boolean()) throw std::runtime_error("item " + it.key() + " has no readable bRepeated");
                info.bRepeated = r->get<bool>();
            }
            m_data.set(it.key(), info);
        }
    });
    // The fresh bag below is saved over an unreadable value (kept aside by loadSave).
    if (!read) m_data.clear();
    bool added = false;
    for (const auto& row : tbl::itemRows()) {
        // An entry with amount 0 still counts as present, so an item that was used up does not get
        // its initial count again on the next start.
        if (m_data.contains(row->id)) continue;
        m_data.set(row->id, RecoreItemInfo{row->initCount, false});
        added = true;
    }
    if (added) saveRecord();
}

void mItem::saveRecord() {
    // Written directly rather than through a JSON object: the bag holds hundreds of
    // items and is saved on every change, and an ordered JSON object inserts in linear
    // time per key.
    std::string text = "{";
    for (const auto& [id, info] : m_data) {
        if (text.size() > 1) text += ',';
        progress::json::appendKey(text, id);
        text += ":{\"amount\":";
        text += std::to_string(info.amount);
        text += info.bRepeated ? ",\"bRepeated\":true}" : ",\"bRepeated\":false}";
    }
    text += '}';
    sup::writeSave(SAVE_KEY, text);
}

int mItem::getItemAmount(const std::string& itemId, bool bDisableRefresh) {
    // Has to precede the lookup, since the refresh may add to this very item.
    if (!bDisableRefresh && mAutoIncreaseItem::Inst) mAutoIncreaseItem::Inst->refresh(itemId);
    const RecoreItemInfo* info = m_data.find(itemId);
    return info ? info->amount : 0;
}

void mItem::addItem(const std::string& itemId, int count, int reason) {
    if (count <= 0) return;
    // Regenerated items are added and announced by this read, so old already includes them. When
    // the grant comes from a refresh itself, lock_tag makes this a plain read.
    int old = getItemAmount(itemId);
    auto row = tbl::itemRow(itemId);
    // An id without a configured row is ignored, with no save and no message.
    if (!row) return;
    int64_t added = count;
    if (static_cast<int64_t>(old) + added > kMaxAmount) {
        // With 2,147,483,640 in the bag, a grant of 10 becomes 7. The event and the statistics
        // below then report 7, not 10.
        added = kMaxAmount - old;
        kestle::Log::warning("mItem.addItem: item " + itemId + " capped at " + std::to_string(kMaxAmount) + " (asked +" +
                             std::to_string(count) + " to " + std::to_string(old) + ")");
        if (added <= 0) return;
    }
    int now = static_cast<int>(old + added);
    // Adding, taking and setting all write bRepeated back to false.
    m_data.set(itemId, RecoreItemInfo{now, false});
    saveRecord();

    auto e = takeEvent();
    e->count = now;
    e->lastCount = old;
    e->changeCount = static_cast<int32_t>(added);
    e->reason = reason;
    e->uid = uid;
    e->itemId = itemId;
    e->itemDb = row;
    // The range test comes first because reason indexes a table; a reason of -1, as used for
    // sales, is left out of the statistics.
    if (reason >= 0 && reason < tbl::statisReasonCount() && tbl::statisReasonIsAdd(reason))
        ProgressStatistics::statisOnAddItemAmount(itemId, static_cast<int>(added), std::to_string(reason));
    sendPooled(e);
}

// Takes all of count or nothing. A count of 0 or less costs nothing and therefore succeeds, even
// with an empty id.
bool mItem::subItem(const std::string& itemId, int count, int reason) {
    if (count <= 0) return true;
    if (itemId.empty()) return false;
    int old = getItemAmount(itemId);
    if (old < count) return false;
    // Must run before the amount drops, because it restarts the timer only for an item that is
    // still at its cap. It follows the refusal above, so a failed payment leaves the timer alone.
    if (mAutoIncreaseItem::Inst) mAutoIncreaseItem::Inst->tryForceRefreshTime(itemId);
    int now = old - count;
    m_data.set(itemId, RecoreItemInfo{now, false});
    saveRecord();

    auto e = takeEvent();
    e->count = now;
    e->lastCount = old;
    e->changeCount = -count;
    e->reason = reason;
    e->uid = uid;
    e->itemId = itemId;
    e->itemDb = tbl::itemRow(itemId);
    if (reason >= 0 && reason < tbl::statisReasonCount() && !tbl::statisReasonIsAdd(reason))
        ProgressStatistics::statisOnSubItemAmount(itemId, count, std::to_string(reason));
    sendPooled(e);
    return true;
}

// Unlike addItem it does not require a configured row, and it reports nothing to the statistics.
// An unchanged amount is neither saved nor announced.
void mItem::setItem(const std::string& itemId, int count) {
    if (count < 0 || itemId.empty()) return;
    int old = getItemAmount(itemId);
    if (old == count) return;
    m_data.set(itemId, RecoreItemInfo{count, false});
    saveRecord();

    auto e = std::make_shared<ItemChangeEvent>();
    e->count = count;
    e->lastCount = old;
    e->changeCount = static_cast<int32_t>(static_cast<int64_t>(count) - old);
    e->uid = uid;
    e->itemId = itemId;
    e->itemDb = tbl::itemRow(itemId);
    e->reason = 0;
    sup::postNow(BASE_MSG::ITEM_CHANGE, e);
}

// A count of 0 or less is answered without reading the bag, so no refresh runs.
bool mItem::enoughItem(const std::string& itemId, int count) { return count <= 0 || getItemAmount(itemId) >= count; }

bool mItem::isOwned(const std::string& itemId) { return getItemAmount(itemId) > 0; }

bool mItem::isItemRepeated(const std::string& itemId) {
    if (mAutoIncreaseItem::Inst) mAutoIncreaseItem::Inst->refresh(itemId);
    const RecoreItemInfo* info = m_data.find(itemId);
    return info && info->bRepeated;
}

// Reads the stored amounts directly; a refresh here could change the bag while it is being walked.
// Steps due but not yet paid are therefore not seen.
std::vector<std::string> mItem::getItemByType(int type) {
    std::vector<std::string> out;
    for (const auto& [id, info] : m_data) {
        if (info.amount <= 0) continue;
        auto row = tbl::itemRow(id);
        if (row && row->type == type) out.push_back(id);
    }
    return out;
}

// Counts different ids, not pieces: five of one item count as 1.
int mItem::getItemCountByType(int type) { return static_cast<int>(getItemByType(type).size()); }

// Lists the configured ids of the type, whether or not the player holds them.
std::vector<std::string> mItem::getAllItem(int type) {
    std::vector<std::string> out;
    for (const auto& row : tbl::itemRows())
        if (row->type == type) out.push_back(row->id);
    return out;
}

void mItem::sellItem(const std::string& itemId, int count) {
    // A count of 0 or less sells everything held. With nothing held the count stays 0, subItem
    // succeeds and the payment of 0 is ignored by addItem.
    if (count <= 0) count = getItemAmount(itemId);
    if (!subItem(itemId, count, -1)) return;
    auto row = tbl::itemRow(itemId);
    if (!row) return;
    if (row->sellItemId.empty()) return;
    // Multiplied in 64 bits: 100,000 pieces at 50,000 make 5,000,000,000, which is limited to
    // 2,147,483,647 before the cast.
    int64_t pay = static_cast<int64_t>(count) * row->sellPrice;
    addItem(row->sellItemId, static_cast<int>(std::min<int64_t>(pay, kMaxAmount)), -1);
}

void mItem::useItem(const std::string&, int) {}
