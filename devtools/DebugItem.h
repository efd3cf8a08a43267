// DebugItem: the item cheat. The type selector (a CustomEditorOption) lists the item ids
// of one item type; tapping an id selects it; the add button applies the typed amount to
// it (a negative amount removes) with the change reason DEBUG. The toast tells the
// change the bag really made. Developer builds only.
#pragma once
#include "devtools/CustomEditor.h"

#include "framework/scene/DebugBase.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/List.h"
#include "platform/wexa/Text.h"

#include <any>
#include <memory>
#include <string>
#include <vector>

class DebugItem : public DebugBase {
public:
    static constexpr const char* SELECT_FIRST_TEXT = "先选择一个物品.";

    std::vector<CustomEditorOption::CustomOptionData> _itemTypes;
    std::vector<std::string> _allItems;
    std::string _curSelectItem;
    int _curItemType = 0;

    wexa::Button* btnClose = nullptr;
    CustomEditorOption* options = nullptr;
    wexa::Button* btnAdd = nullptr;
    wexa::List* itemScroll = nullptr;
    wexa::Text* itemInfo = nullptr;
    wexa::Input* inputBox = nullptr;

    std::string getSourceName() override { return "ui://debug/DebugItem"; }
    void getExportNodeNames() override;
    // Offers the item types of the configuration in the selector and lets a tap on a
    // listed id select it.
    void onLoaded() override;

    // `value` holds an int item type.
    void onSelectType(const std::shared_ptr<std::any>& value);
    void listType(int type);
    void onClickItem(const std::string& itemId);
    void on_click_btnAdd();
    void on_click_btnClose();
};
