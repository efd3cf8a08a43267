/*
 * Lays out, pools, scrolls and selects list items. An ordinary list has one child per item; a
 * virtual one reuses a few children as a window that moves over the items. Scrolling moves no
 * container: scroll_ is subtracted from the children's own positions on each layout. For a virtual
 * list refreshVirtualList picks the window, fits the child count to it, renders, then places.
 * Selection is kept as item indices, so it survives a child being reused, and is copied onto the
 * buttons when they render or the selection changes.
 */
#include "platform/wexa/List.h"

#include "platform/kestle/Log.h"
#include "platform/kestle/MathUtil.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Package.h"

#include <algorithm>
#include <cmath>

namespace wexa {

List::List() = default;

NodePtr List::getFromPool(const std::string& url) {
    const std::string& u = url.empty() ? defaultItem_ : url;
    if (u.empty()) {
        kestle::Log::error("wexa: list " + name() + " has no item template");
        return nullptr;
    }
    auto& spare = pool_[u];
    if (!spare.empty()) {
        NodePtr n = spare.back();
        spare.pop_back();
        n->setVisible(true);
        return n;
    }
    NodePtr n = Package::createObjectFromURL(u);
    if (!n) kestle::Log::error("wexa: list " + name() + " cannot build its item " + u);
    return n;
}

void List::returnToPool(const NodePtr& item) {
    if (!item || item->isDisposed()) return;
    item->removeFromParent();
    // Files the spare under the item's own address, or under the default template when it has
    // none, so a request for that address finds it again.
    std::string key = item->resourceURL();
    if (key.empty()) key = defaultItem_;
    pool_[key].push_back(item);
}

Node* List::addItemFromPool(const std::string& url) {
    NodePtr n = getFromPool(url);
    if (!n) return nullptr;
    // The list owns the selected state of its items.
    if (auto* b = n->as<Button>(); b && selectionMode_ != SelectionMode::None) b->setChangeStateOnClick(false);
    addChild(n);
    // refreshVirtualList adds children through this method, so a relayout here would call it again
    // from inside itself.
    if (!virtual_) relayout();
    return n.get();
}

void List::removeChildToPoolAt(int index) {
    if (NodePtr n = removeChildAt(index)) returnToPool(n);
    if (!virtual_) relayout();
}

void List::removeChildToPool(Node* child) { removeChildToPoolAt(getChildIndex(child)); }

void List::removeChildrenToPool(int begin, int end) {
    if (end < 0 || end > numChildren()) end = numChildren();
    // Removing from the back keeps the lower indices valid: for 1 to 3, child 2 goes first, then
    // child 1.
    for (int i = end - 1; i >= begin; --i)
        if (NodePtr n = removeChildAt(i)) returnToPool(n);
    if (!virtual_) relayout();
}

std::size_t List::poolSize() const {
    std::size_t n = 0;
    for (auto& [k, v] : pool_) n += v.size();
    return n;
}

int List::numItems() const { return virtual_ ? numItems_ : numChildren(); }

void List::setNumItems(int n) {
    n = std::max(0, n);
    // Selected indices past the new length are dropped first, so the render below does not see
    // them.
    selected_.erase(std::remove_if(selected_.begin(), selected_.end(), [n](int i) { return i >= n; }), selected_.end());
    if (virtual_) {
        numItems_ = n;
        setScrollPos(scroll_); // clamps to the new length and re-renders
        return;
    }
    // Stops when no item can be built; the count would otherwise never reach n and the loop would
    // not end.
    while (numChildren() < n)
        if (!addItemFromPool()) break;
    while (numChildren() > n) removeChildToPoolAt(numChildren() - 1);
    for (int i = 0; i < numChildren(); ++i) renderItem(i, *getChildAt(i));
    relayout();
}

void List::setVirtual() {
    if (virtual_) return;
    // The flag goes first so that emptying the list below does not lay it out, and the count is
    // read while the children are still there.
    virtual_ = true;
    numItems_ = numChildren();
    removeChildrenToPool();
    refreshVirtualList();
}

glm::vec2 List::itemSize() {
    if (itemSize_.x > 0 || itemSize_.y > 0) return itemSize_;
    if (const PackageItem* it = Package::getItemByURL(defaultItem_))
        itemSize_ = glm::vec2(static_cast<float>(it->width), static_cast<float>(it->height));
    else if (numChildren() > 0)
        itemSize_ = glm::vec2(getChildAt(0)->width(), getChildAt(0)->height());
    return itemSize_;
}

float List::step() {
    glm::vec2 s = itemSize();
    bool rows = layout_ == ListLayout::SingleRow || layout_ == ListLayout::FlowVertical;
    return rows ? s.x + columnGap_ : s.y + lineGap_;
}

// Items per line of a virtual list: one for single rows and columns.
int List::perLine() const {
    bool flow = layout_ == ListLayout::FlowHorizontal || layout_ == ListLayout::FlowVertical;
    return flow && columns_ > 0 ? columns_ : 1;
}

int List::visibleCount() {
    float st = step();
    bool rows = layout_ == ListLayout::SingleRow || layout_ == ListLayout::FlowVertical;
    float view = rows ? width() : height();
    if (!(st > 0)) return perLine();
    // In double and held to the int range: a huge size or a tiny step is content too.
    return kestle::math::saturatingCast<int>((std::ceil(static_cast<double>(view) / st) + 1) * perLine());
}

void List::ensureChildren(int count) {
    while (numChildren() < count)
        if (!addItemFromPool()) break;
    while (numChildren() > count)
        if (NodePtr n = removeChildAt(numChildren() - 1)) returnToPool(n);
}

void List::refreshVirtualList() {
    if (!virtual_) {
        for (int i = 0; i < numChildren(); ++i) renderItem(i, *getChildAt(i));
        return;
    }
    float st = step();
    const int per = perLine();
    // Scrolled to 120 with a step of 50 and 3 per line, the first line is 2 and the first item 6.
    int firstLine = st > 0 ? kestle::math::saturatingCast<int>(std::floor(static_cast<double>(scroll_) / st)) : 0;
    first_ = static_cast<int>(std::clamp<long long>(static_cast<long long>(firstLine) * per, 0, std::max(0, numItems_ - 1)));
    // The clamp can land inside a line: 20 items at 3 per line clamp to 19, which goes back to 18.
    first_ -= first_ % per;
    int count = std::min(visibleCount(), numItems_ - first_);
    ensureChildren(std::max(0, count));
    bool rows = layout_ == ListLayout::SingleRow || layout_ == ListLayout::FlowVertical;
    for (int i = 0; i < numChildren(); ++i) renderItem(first_ + i, *getChildAt(i));
    // Place after rendering: a renderer may size its cells. Lines run along the scroll
    // axis, cells of a line across it.
    if (numChildren() > 0) {
        glm::vec2 cell(getChildAt(0)->width(), getChildAt(0)->height());
        // The measured cell replaces the template size, so the step must be worked out again
        // before placing.
        if (cell.x > 0 || cell.y > 0) itemSize_ = cell;
        st = step();
    }
    for (int i = 0; i < numChildren(); ++i) {
        int index = first_ + i, line = index / per, across = index % per;
        float pos = line * st - scroll_;
        float side = across * (rows ? itemSize_.y + lineGap_ : itemSize_.x + columnGap_);
        if (rows) getChildAt(i)->setXY(pos, side);
        else getChildAt(i)->setXY(side, pos);
    }
}

void List::relayout() {
    if (virtual_) {
        refreshVirtualList();
        return;
    }
    float x = 0, y = 0, lineExtent = 0;
    int count = -1;
    for (auto& c : children()) {
        ++count;
        switch (layout_) {
        case ListLayout::SingleColumn:
            c->setXY(0, y - scroll_);
            y += c->height() + lineGap_;
            break;
        case ListLayout::SingleRow:
            c->setXY(x - scroll_, 0);
            x += c->width() + columnGap_;
            break;
        case ListLayout::FlowHorizontal:
            // The x > 0 test keeps the first item from wrapping. With 3 columns, index 3 starts a
            // new line; with no column count and a width of 100, a third item 40 wide wraps when
            // the gap is 10.
            if (x > 0 && (columns_ > 0 ? count % columns_ == 0 : x + c->width() > width())) {
                x = 0;
                y += lineExtent + lineGap_;
                lineExtent = 0;
            }
            c->setXY(x, y - scroll_);
            x += c->width() + columnGap_;
            lineExtent = std::max(lineExtent, c->height());
            break;
        case ListLayout::FlowVertical:
            if (y > 0 && (columns_ > 0 ? count % columns_ == 0 : y + c->height() > height())) {
                y = 0;
                x += lineExtent + columnGap_;
                lineExtent = 0;
            }
            c->setXY(x - scroll_, y);
            y += c->height() + lineGap_;
            lineExtent = std::max(lineExtent, c->width());
            break;
        }
    }
}

int List::childIndexToItemIndex(int childIndex) const {
    if (childIndex < 0 || childIndex >= numChildren()) return -1;
    return virtual_ ? first_ + childIndex : childIndex;
}

int List::itemIndexToChildIndex(int itemIndex) const {
    int c = virtual_ ? itemIndex - first_ : itemIndex;
    return c >= 0 && c < numChildren() ? c : -1;
}

void List::renderItem(int index, Node& item) {
    if (itemRenderer) itemRenderer(index, item);
    // After the renderer, so the list's own selection wins over a state the renderer set.
    syncSelection(index, item);
}

void List::syncSelection(int index, Node& item) {
    if (auto* b = item.as<Button>(); b && b->mode() != ButtonMode::Common) b->setSelected(isSelected(index));
}

int List::selectedIndex() const { return selected_.empty() ? -1 : selected_.front(); }

bool List::isSelected(int index) const { return std::find(selected_.begin(), selected_.end(), index) != selected_.end(); }

void List::setSelectedIndex(int index) {
    selected_.clear();
    if (index >= 0 && index < numItems()) selected_.push_back(index);
    for (int i = 0; i < numChildren(); ++i) syncSelection(childIndexToItemIndex(i), *getChildAt(i));
}

void List::addSelection(int index, bool scrollItToView) {
    if (selectionMode_ == SelectionMode::None || index < 0 || index >= numItems()) return;
    if (selectionMode_ == SelectionMode::Single) selected_.clear();
    if (!isSelected(index)) selected_.push_back(index);
    // Scrolling may give the children new item indices, so it comes before the sync.
    if (scrollItToView) scrollToView(index);
    for (int i = 0; i < numChildren(); ++i) syncSelection(childIndexToItemIndex(i), *getChildAt(i));
}

void List::removeSelection(int index) {
    selected_.erase(std::remove(selected_.begin(), selected_.end(), index), selected_.end());
    for (int i = 0; i < numChildren(); ++i) syncSelection(childIndexToItemIndex(i), *getChildAt(i));
}

void List::clearSelection() { setSelectedIndex(-1); }

float List::maxScroll() const {
    auto* self = const_cast<List*>(this);
    bool rows = layout_ == ListLayout::SingleRow || layout_ == ListLayout::FlowVertical;
    float view = rows ? width() : height();
    float content = 0;
    if (virtual_) {
        // 20 items at 3 per line make 7 lines; with a step of 50 and a gap of 10 the content is
        // 340, as no gap follows the last line.
        int lines = (numItems_ + perLine() - 1) / perLine();
        content = lines * self->step() - (rows ? columnGap_ : lineGap_);
    } else {
        for (auto& c : children()) {
            // Children sit at positions already shifted by the scroll, so it is added back to get
            // the unscrolled end.
            glm::vec2 far = c->xy() + glm::vec2(c->width(), c->height());
            content = std::max(content, (rows ? far.x : far.y) + scroll_);
        }
    }
    return std::max(0.0f, content - view);
}

void List::setScrollPos(float pos) {
    // maxScroll runs before scroll_ changes, which an ordinary list needs because its children are
    // still placed with the old value.
    scroll_ = std::clamp(pos, 0.0f, maxScroll());
    if (virtual_) refreshVirtualList();
    else relayout();
}

void List::scrollToView(int index, bool, bool setFirst) {
    if (index < 0 || index >= numItems()) return;
    bool rows = layout_ == ListLayout::SingleRow || layout_ == ListLayout::FlowVertical;
    float view = rows ? width() : height();
    float start, extent;
    if (virtual_) {
        start = (index / perLine()) * step();
        extent = rows ? itemSize().x : itemSize().y;
    } else {
        Node* c = getChildAt(index);
        start = (rows ? c->x() : c->y()) + scroll_;
        extent = rows ? c->width() : c->height();
    }
    float pos = scroll_;
    // An item already in view leaves the position alone. In a view of 200 at scroll 0, an item at
    // 250 with extent 40 gives 250 + 40 - 200 = 90.
    if (setFirst || start < scroll_) pos = start;
    else if (start + extent > scroll_ + view) pos = start + extent - view;
    setScrollPos(pos);
}

void List::itemClicked(Node& item, EventContext& ctx) {
    int index = childIndexToItemIndex(getChildIndex(&item));
    if (index < 0) return;
    // Selection changes before ClickItem is sent, so listeners read the new state. In Multiple
    // mode a click toggles the item; in Single mode a second click keeps it selected.
    if (selectionMode_ == SelectionMode::Single) setSelectedIndex(index);
    else if (selectionMode_ == SelectionMode::Multiple) {
        if (isSelected(index)) removeSelection(index);
        else addSelection(index);
    }
    EventContext e;
    e.type = EventType::ClickItem;
    e.initiator = &item;
    e.position = ctx.position;
    e.data = &item;
    dispatch(e);
}

} // namespace wexa
