/*
 * Stores the selected page as an index and, when it changes, applies the owner's gears before
 * calling the listeners, so listeners see the children already updated. Gear::apply() then reads
 * the new index to decide a node's gear visibility and position.
 */
#include "platform/wexa/Controller.h"

#include "platform/wexa/Component.h"
#include "platform/wexa/Gear.h"
#include "platform/wexa/Node.h"

#include <algorithm>

namespace wexa {

int Controller::pageIndex(const std::string& page) const {
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i] == page) return static_cast<int>(i);
    return -1;
}

void Controller::setSelectedIndex(int index) {
    // Ignoring the current page also ends the recursion when a listener selects that same page
    // again.
    if (index < 0 || index >= pageCount() || index == selected_) return;
    previous_ = selected_;
    selected_ = index;
    if (owner_ && !owner_->isDisposed()) owner_->applyController(*this);
    // Listeners may add or remove others while running, so a copy is walked and each id is looked
    // up again before its call. If one changes the page, the later ones read the newer page.
    auto snapshot = listeners_;
    for (auto& [id, fn] : snapshot) {
        bool still = std::any_of(listeners_.begin(), listeners_.end(), [id = id](auto& l) { return l.first == id; });
        if (still && fn) fn(*this);
    }
}

std::string Controller::selectedPage() const {
    return selected_ >= 0 && selected_ < pageCount() ? pages_[selected_] : std::string();
}

void Controller::setSelectedPage(const std::string& page) {
    int i = pageIndex(page);
    if (i >= 0) setSelectedIndex(i);
}

int Controller::onChanged(std::function<void(Controller&)> fn) {
    int id = nextId_++;
    listeners_.emplace_back(id, std::move(fn));
    return id;
}

void Controller::removeListener(int id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [&](auto& l) { return l.first == id; }),
                     listeners_.end());
}

void Gear::apply(Node& owner, const Controller& c) {
    if (hasDisplay && display.controller == c.name()) {
        bool on = std::find(display.pages.begin(), display.pages.end(), c.selectedIndex()) != display.pages.end();
        // The visibility hook runs only on a real change.
        if (owner.gearVisible_ != on) {
            owner.gearVisible_ = on;
            owner.onVisibilityChanged();
        }
    }
    if (hasXY && xy.controller == c.name()) {
        auto it = xy.values.find(c.selectedIndex());
        // A page without an entry leaves the node where it is.
        if (it != xy.values.end()) owner.setXY(it->second.x, it->second.y);
    }
}

} // namespace wexa
