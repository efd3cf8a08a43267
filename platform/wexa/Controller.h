// A controller: a named set of pages of a component with one selected page. Changing
// the page applies the gears of the component's children (which nodes show, where
// they sit) and tells the change listeners.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace wexa {

class Component;

class Controller : public std::enable_shared_from_this<Controller> {
public:
    Controller() = default;
    Controller(std::string name, std::vector<std::string> pages) : name_(std::move(name)), pages_(std::move(pages)) {}

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    Component* owner() const { return owner_; }
    void setOwner(Component* c) { owner_ = c; }

    int pageCount() const { return static_cast<int>(pages_.size()); }
    const std::vector<std::string>& pages() const { return pages_; }
    void addPage(std::string name) { pages_.push_back(std::move(name)); }
    // -1 when the name is not a page.
    int pageIndex(const std::string& page) const;

    int selectedIndex() const { return selected_; }
    // Out-of-range indices are ignored; selecting the current page does nothing.
    void setSelectedIndex(int index);
    std::string selectedPage() const;
    void setSelectedPage(const std::string& page);
    int previousIndex() const { return previous_; }

    // Change listeners get the controller after the page changed.
    int onChanged(std::function<void(Controller&)> fn);
    void removeListener(int id);

private:
    std::string name_;
    std::vector<std::string> pages_;
    int selected_ = 0, previous_ = -1;
    Component* owner_ = nullptr;
    std::vector<std::pair<int, std::function<void(Controller&)>>> listeners_;
    int nextId_ = 1;
};

} // namespace wexa
