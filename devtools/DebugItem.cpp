#include "devtools/DebugItem.h"

#include "ui/panels/mgrAlert.h"

#include "framework/config/db.h"
#include "framework/const/ITEM_CHANGE_REASON.h"
#include "framework/utils/Tools.h"
#include "framework/view/ExportViewTool.h"
#include "platform/kestle/Log.h"
#include "progress/mItem.h"

#include <set>

void DebugItem::getExportNodeNames() {
    if (!resNode) return;
    const std::string src = getSourceName();
    ExportViewTool::bindButton(*resNode, src, "btnClose", btnClose, [this] { on_click_btnClose(); });
    ExportViewTool::bindNode(*resNode, src, "options", options);
    ExportViewTool::bindButton(*resNode, src, "btnAdd", btnAdd, [this] { on_click_btnAdd(); });
    ExportViewTool::bindNode(*resNode, src, "itemScroll", itemScroll);
    ExportViewTool::bindNode(*resNode, src, "itemInfo", itemInfo);
    ExportViewTool::bindNode(*resNode, src, "inputBox", inputBox);
}

void DebugItem::onLoaded() {
    std::set<int> seen;
    for (const auto& [key, row] : db::item_db_map())
        if (seen.insert(row->type).second)
            _itemTypes.emplace_back("类型" + std::to_string(row->type), std::make_shared<std::any>(row->type));
    if (options) {
        options->setTitle("物品类型");
        options->init(_itemTypes);
        options->onChangeCallback([this](const std::shared_ptr<std::any>& v) { onSelectType(v); });
    }
    if (itemScroll) {
        itemScroll->itemRenderer = [this](int index, wexa::Node& item) {
            if (index < 0 || static_cast<size_t>(index) >= _allItems.size()) return;
            const std::string& id = _allItems[static_cast<size_t>(index)];
            if (auto* b = dynamic_cast<wexa::Button*>(&item)) b->setTitle(id);
            item.qkData = id;
        };
        itemScroll->on(wexa::EventType::ClickItem, [this](wexa::EventContext& ctx) {
            auto* item = std::any_cast<wexa::Node*>(&ctx.data);
            if (!item || !*item) return;
            if (auto* id = std::any_cast<std::string>(&(*item)->qkData)) onClickItem(*id);
        });
    }
}

void DebugItem::onSelectType(const std::shared_ptr<std::any>& value) {
    const int* type = value ? std::any_cast<int>(value.get()) : nullptr;
    if (!type) {
        kestle::Log::warning("DebugItem: the chosen option holds no item type");
        return;
    }
    listType(*type);
}

void DebugItem::listType(int type) {
    _curItemType = type;
    std::vector<std::string> ids;
    for (const auto& [key, row] : db::item_db_map())
        if (row->type == _curItemType) ids.push_back(row->id);
    _allItems = std::move(ids);
    if (itemScroll) itemScroll->setNumItems(static_cast<int>(_allItems.size()));
}

void DebugItem::onClickItem(const std::string& itemId) {
    _curSelectItem = itemId;
    mgrAlert::alertText("选中[" + itemId + "]");
}

void DebugItem::on_click_btnAdd() {
    const int amount = Tools::safeParseInt(inputBox ? inputBox->text() : "", 0);
    if (_curSelectItem.empty()) {
        mgrAlert::alertText(SELECT_FIRST_TEXT);
        return;
    }
    if (amount == 0 || !mItem::Inst) return;
    // The toast tells what the bag did: a removal of more than is owned, or an id
    // without a row, changes nothing and shows a change of 0.
    const int before = mItem::Inst->getItemAmount(_curSelectItem);
    if (amount > 0) mItem::Inst->addItem(_curSelectItem, amount, ITEM_CHANGE_REASON::DEBUG);
    else if (!mItem::Inst->subItem(_curSelectItem, -amount, ITEM_CHANGE_REASON::DEBUG))
        kestle::Log::info("DebugItem: " + _curSelectItem + " not removed: only " + std::to_string(before) + " owned");
    const int changed = mItem::Inst->getItemAmount(_curSelectItem) - before;
    mgrAlert::alertText("改变[" + _curSelectItem + "]数量" + std::to_string(changed));
    listType(_curItemType);
}

void DebugItem::on_click_btnClose() { close(false); }
