// mItem: the player's bag, one amount per item id, saved under "items_data" after
// every change. Every change is announced at once as "ITEM_CHANGE" with an
// ItemChangeEvent. Reads first let the regenerating items top the item up.
//
//   mItem::Inst->addItem(ITEM_ID::DIAMOND, 10, -1);
//   if (mItem::Inst->subItem("820", 1, -1)) { ... }
//
// Amounts are 32-bit; a grant that would pass 2,147,483,647 is capped there and logged.
#pragma once
#include "progress/OrderedDict.h"

#include "platform/kestle/Component.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class mItem : public kestle::Behaviour {
public:
    struct RecoreItemInfo {
        int32_t amount = 0;
        bool bRepeated = false;
        bool operator==(const RecoreItemInfo&) const = default;
    };
    using Bag = progress::OrderedDict<std::string, RecoreItemInfo>;

    static constexpr const char* SAVE_KEY = "items_data";
    static constexpr const char* POOL_KEY = "ItemChangeEvent";

    // The one bag; set when the behaviour wakes, cleared when it goes.
    static mItem* Inst;

    mItem() = default;
    ~mItem() override;
    mItem(const mItem&) = delete;
    mItem& operator=(const mItem&) = delete;

    // Wakes as the one bag; starts by loading it.
    void onCreated() override;
    void onBegin() override;
    void onRemoved() override;

    // Loading: the saved bag, then every configured item that is missing at its
    // initial count (saved when anything was added).
    void loadRecord();
    void saveRecord();

    int getItemAmount(const std::string& itemId, bool bDisableRefresh = false);
    void addItem(const std::string& itemId, int count, int reason);
    bool subItem(const std::string& itemId, int count, int reason);
    void setItem(const std::string& itemId, int count);
    bool enoughItem(const std::string& itemId, int count);
    bool isOwned(const std::string& itemId);
    bool isItemRepeated(const std::string& itemId);
    int getItemCountByType(int type);
    std::vector<std::string> getItemByType(int type);
    static std::vector<std::string> getAllItem(int type);
    const Bag& getAllItemInBag() const { return m_data; }
    void sellItem(const std::string& itemId, int count);
    void useItem(const std::string& itemId, int count);

    std::string uid;
    Bag m_data;
};
