// A list: a component whose children are items built from a template item, laid out
// in a column, a row or a flow, with selection, scrolling and a pool of spare items.
//
// Filling: set itemRenderer, then setNumItems(n); the renderer is called for every item
// shown (index, item node). A virtual list (setVirtual) keeps only the items that fit in
// its view (plus one) and re-renders them with new indices as it scrolls, so a list of
// thousands of rows holds a handful of nodes. Items come from and go back to the pool.
#pragma once
#include "platform/wexa/Component.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace wexa {

enum class ListLayout { SingleColumn, SingleRow, FlowHorizontal, FlowVertical };
enum class SelectionMode { Single, Multiple, None };

class List : public Component {
public:
    using ItemRenderer = std::function<void(int index, Node& item)>;

    List();

    ItemRenderer itemRenderer;

    const std::string& defaultItem() const { return defaultItem_; }
    void setDefaultItem(std::string url) { defaultItem_ = std::move(url); }
    ListLayout layout() const { return layout_; }
    void setLayout(ListLayout l) { layout_ = l; relayout(); }
    float lineGap() const { return lineGap_; }
    void setLineGap(float g) { lineGap_ = g; relayout(); }
    float columnGap() const { return columnGap_; }
    void setColumnGap(float g) { columnGap_ = g; relayout(); }
    // Flow layouts: items per line (0 = as many as fit). Virtual flow lists need it.
    int columnCount() const { return columns_; }
    void setColumnCount(int n) { columns_ = n < 0 ? 0 : n; relayout(); }
    SelectionMode selectionMode() const { return selectionMode_; }
    void setSelectionMode(SelectionMode m) { selectionMode_ = m; }

    // Pool of spare items, by template address.
    NodePtr getFromPool(const std::string& url = "");
    void returnToPool(const NodePtr& item);
    Node* addItemFromPool(const std::string& url = "");
    void removeChildToPoolAt(int index);
    void removeChildToPool(Node* child);
    void removeChildrenToPool(int begin = 0, int end = -1);
    std::size_t poolSize() const;

    // Items.
    int numItems() const;
    void setNumItems(int n);
    void setVirtual();
    bool isVirtual() const { return virtual_; }
    // Renders every shown item again.
    void refreshVirtualList();
    int childIndexToItemIndex(int childIndex) const;
    int itemIndexToChildIndex(int itemIndex) const; // -1 when not shown

    // Selection (item indices).
    int selectedIndex() const;
    void setSelectedIndex(int index);
    void addSelection(int index, bool scrollItToView = false);
    void removeSelection(int index);
    void clearSelection();
    std::vector<int> selection() const { return selected_; }
    bool isSelected(int index) const;

    // Scrolling along the list's axis, in its units.
    float scrollPos() const { return scroll_; }
    void setScrollPos(float pos);
    float maxScroll() const;
    // Scrolls so that the item is in view (at the top with setFirst).
    void scrollToView(int index, bool animated = false, bool setFirst = false);

    // Called by click bubbling when a click reaches one of the items.
    void itemClicked(Node& item, EventContext& ctx);

protected:
    void onSizeChanged() override { if (virtual_) refreshVirtualList(); else relayout(); }

private:
    void relayout();
    glm::vec2 itemSize();
    float step();
    int perLine() const;
    int visibleCount();
    void ensureChildren(int count);
    void renderItem(int index, Node& item);
    void syncSelection(int itemIndex, Node& item);

    std::string defaultItem_;
    ListLayout layout_ = ListLayout::SingleColumn;
    float lineGap_ = 0, columnGap_ = 0;
    SelectionMode selectionMode_ = SelectionMode::Single;
    std::map<std::string, std::vector<NodePtr>> pool_;
    bool virtual_ = false;
    int numItems_ = 0; // virtual lists only
    int first_ = 0;    // virtual lists: item index of child 0
    int columns_ = 0;
    float scroll_ = 0;
    glm::vec2 itemSize_{0, 0};
    std::vector<int> selected_;
};

} // namespace wexa
