// EditorList: a pick list of texts in a grid of cells (as many 500 / width columns as
// fit, at least one; cells (500 / columns) x 50). A tap on a cell closes the panel and
// reports the item's index; the close button closes it and calls onCancel.
//
//   EditorList::openList({"a", "b"}, [](int i) { ... }, 120, [] { ... });
//
// Developer builds only.
#pragma once
#include "framework/view/PanelBase.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/List.h"
#include "platform/wexa/Text.h"

#include <functional>
#include <string>
#include <vector>

class EditorList : public PanelBase {
public:
    struct ListData {
        std::vector<std::string> items;
        std::function<void(int)> onSelect;
        int width = 0;
        std::function<void()> onCancel;
    };

    std::vector<std::string> allItems;
    std::vector<std::string> curItems;
    wexa::Button* btnClose = nullptr;
    wexa::List* scrollList = nullptr;
    wexa::Input* input = nullptr;

    std::string PANEL_NAME() override { return "无效界面"; }
    std::string getSourceName() override { return "ui://debug/EditorList"; }
    void getExportNodeNames() override;
    void onLoaded() override;
    void onInput() {}
    void on_click_btnClose();

    static void openList(std::vector<std::string> items, std::function<void(int)> onSelect, int width,
                         std::function<void()> onCancel);
    // Columns for a wanted cell width: 500 / width in single precision, at least 1.
    static int columnsFor(int width);

private:
    ListData data_;
};
