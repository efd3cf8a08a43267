// A dropdown: a caption showing the chosen option; a tap opens a list of the options
// (a child "Dropdown List" with one button per option, named "Item <i>: <text>") and a
// tap on an option chooses it and closes the list. setValue chooses from code.
#pragma once
#include "platform/kestle/Object.h"
#include "platform/kestle/ui/Graphic.h"
#include "platform/kestle/ui/Selectable.h"
#include "platform/kestle/ui/UiEvent.h"

#include <string>
#include <vector>

namespace kestle::ui {

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    Handle<Text> captionText;
    float itemHeight = 60;
    UiEvent<int> onValueChanged;

    const std::vector<std::string>& options() const { return options_; }
    void setOptions(std::vector<std::string> options);
    void setOptionList(const std::vector<std::string>& options) { setOptions(options); }
    void addOptions(const std::vector<std::string>& options);
    void clearOptions();
    int value() const { return value_; }
    // Clamped to the options; listeners hear a change.
    void setValue(int v);
    void setValueWithoutNotify(int v);
    bool isExpanded() const { return list_.alive(); }
    void show();
    void hide();

    void onPointerClick(PointerEventData&) override;
    void onEnabled() override { refreshCaption(); }

private:
    void refreshCaption();
    std::vector<std::string> options_;
    int value_ = 0;
    Handle<GameObject> list_;
};

} // namespace kestle::ui
