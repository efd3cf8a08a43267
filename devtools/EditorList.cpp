/*
 * Shows a list of texts as a grid and hands the choice back through callbacks. openList packs its
 * arguments into a ListData that travels as the panel's context; onLoaded copies it into data_,
 * sizes the grid and fills the list. The renderer and the tap handler agree on one thing, the
 * index stored in each cell's qkData.
 */
#include "devtools/EditorList.h"

#include "framework/view/Director.h"
#include "framework/view/ExportViewTool.h"
#include "platform/kestle/Log.h"

#include <cmath>
#include <limits>

void EditorList::openList(std::vector<std::string> items, std::function<void(int)> onSelect, int width,
                          std::function<void()> onCancel) {
    Director::openPanel<EditorList>(ListData{std::move(items), std::move(onSelect), width, std::move(onCancel)});
}

int EditorList::columnsFor(int width) {
    // Widths above 500 give a quotient below 1 and so one column; 120 gives 4.17, floored to 4.
    const float q = 500.0f / static_cast<float>(width);
    // 0 gives an infinite quotient, a negative width a negative one: one column both times.
    if (!std::isfinite(q) || q < 1.0f) return 1;
    return static_cast<int>(std::floor(q));
}

void EditorList::getExportNodeNames() {
    if (!resNode) return;
    const std::string src = getSourceName();
    ExportViewTool::bindButton(*resNode, src, "btnClose", btnClose, [this] { on_click_btnClose(); });
    ExportViewTool::bindNode(*resNode, src, "scrollList", scrollList);
    ExportViewTool::bindNode(*resNode, src, "input", input);
}

void EditorList::onLoaded() {
    // Without a ListData in the context, data_ keeps its defaults: no items, no callbacks and
    // width 0, which columnsFor turns into one column.
    if (auto* d = std::any_cast<ListData>(&context)) data_ = *d;
    else kestle::Log::error("EditorList: opened without its list");
    allItems = data_.items;
    const int columns = columnsFor(data_.width);
    // The cells share the full 500, so a wanted width of 120 becomes 4 cells of 125.
    const float cellW = 500.0f / static_cast<float>(columns);
    if (scrollList) {
        scrollList->itemRenderer = [this, cellW](int index, wexa::Node& item) {
            if (index < 0 || static_cast<size_t>(index) >= curItems.size()) return;
            if (auto* b = dynamic_cast<wexa::Button*>(&item)) b->setTitle(curItems[static_cast<size_t>(index)]);
            item.setSize(cellW, 50);
            item.qkData = index;
        };
        std::weak_ptr<PanelBase> weak = std::static_pointer_cast<PanelBase>(shared_from_this());
        scrollList->on(wexa::EventType::ClickItem, [weak, this](wexa::EventContext& ctx) {
            auto* item = std::any_cast<wexa::Node*>(&ctx.data);
            const int* index = item && *item ? std::any_cast<int>(&(*item)->qkData) : nullptr;
            if (!index) return;
            const int picked = *index;
            // Copied out before close, so the call below does not depend on the panel still being
            // there.
            auto onSelect = data_.onSelect;
            if (auto self = weak.lock()) self->close(false);
            if (onSelect) onSelect(picked);
        });
        scrollList->setLayout(wexa::ListLayout::FlowHorizontal);
        scrollList->setColumnCount(columns);
        scrollList->setVirtual();
    }
    curItems = allItems;
    if (scrollList) scrollList->setNumItems(static_cast<int>(curItems.size()));
    if (input) input->on(wexa::EventType::Changed, [this](wexa::EventContext&) { onInput(); });
}

void EditorList::on_click_btnClose() {
    kestle::Log::info("---> on_click_btnClose");
    auto onCancel = data_.onCancel;
    close(false);
    if (onCancel) onCancel();
}
