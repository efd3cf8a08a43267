// A combo box: a button-like node with a list of texts (and values) of which one is
// selected; its child "title" shows the selected text. Headless there is no drop-down:
// open() marks it open and choose() is what a pick from the drop-down does.
#pragma once
#include "platform/wexa/Component.h"

#include <string>
#include <vector>

namespace wexa {

class ComboBox : public Component {
public:
    ComboBox();
    const std::vector<std::string>& items() const { return items_; }
    void setItems(std::vector<std::string> items);
    const std::vector<std::string>& values() const { return values_; }
    void setValues(std::vector<std::string> v) { values_ = std::move(v); }
    int selectedIndex() const { return selected_; }
    // Selecting from code raises no event.
    void setSelectedIndex(int i);
    std::string text() const;
    std::string value() const;
    void setValue(const std::string& v);
    int visibleItemCount() const { return visibleItemCount_; }
    void setVisibleItemCount(int n) { visibleItemCount_ = n; }

    bool isOpen() const { return open_; }
    void open() { open_ = true; }
    // The user picked item i: selects it, closes, and raises Changed.
    void choose(int i);

protected:
    void handleEvent(EventContext& ctx) override;

private:
    void showTitle();
    std::vector<std::string> items_, values_;
    int selected_ = -1, visibleItemCount_ = 10;
    bool open_ = false;
};

} // namespace wexa
