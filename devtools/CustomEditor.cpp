#include "devtools/CustomEditor.h"

#include "framework/view/ExportViewTool.h"
#include "platform/wexa/Factory.h"

void CustomEditorCheckBox::getExportNodeNames() { ExportViewTool::bindNode(*this, URL, "imageGou", imageGou); }

void CustomEditorColor::getExportNodeNames() {
    ExportViewTool::bindNode(*this, URL, "titleText", titleText);
    ExportViewTool::bindNode(*this, URL, "colorGraph", colorGraph);
}

void CustomEditorInput::getExportNodeNames() {
    ExportViewTool::bindNode(*this, URL, "titleText", titleText);
    ExportViewTool::bindNode(*this, URL, "input", input);
}

void CustomEditorSlider::getExportNodeNames() {
    ExportViewTool::bindNode(*this, URL, "titleText", titleText);
    ExportViewTool::bindNode(*this, URL, "slider", slider);
}

void CustomEditorTextrue::getExportNodeNames() {
    ExportViewTool::bindNode(*this, URL, "titleText", titleText);
    ExportViewTool::bindNode(*this, URL, "texture", texture);
}

void CustomEditorOption::getExportNodeNames() {
    ExportViewTool::bindNode(*this, URL, "titleText", titleText);
    ExportViewTool::bindNode(*this, URL, "tab", tab);
}

void CustomEditorOption::setTitle(const std::string& t) {
    if (titleText) titleText->setText(t);
}

void CustomEditorOption::init(std::vector<CustomOptionData> options) {
    _options = std::move(options);
    std::vector<std::string> descs;
    for (const auto& o : _options) descs.push_back(o.desc);
    if (tab) tab->setItems(std::move(descs));
}

void CustomEditorOption::setValue(const std::shared_ptr<std::any>& value) {
    if (!value) return;
    _value = value;
    for (size_t i = 0; i < _options.size(); ++i)
        if (_options[i].value == value && tab) tab->setSelectedIndex(static_cast<int>(i));
}

void CustomEditorOption::onChangeCallback(Callback callback) {
    if (!tab) return;
    tab->on(wexa::EventType::Changed, [this, callback = std::move(callback)](wexa::EventContext&) {
        const int i = tab ? tab->selectedIndex() : -1;
        // A change before init, or to no entry, has no value to hand over.
        if (i < 0 || static_cast<size_t>(i) >= _options.size()) return;
        _value = _options[static_cast<size_t>(i)].value;
        if (callback) callback(_value);
    });
}

namespace devtools {

void registerWidgets() {
    wexa::Factory::bind<CustomEditorCheckBox>(CustomEditorCheckBox::URL);
    wexa::Factory::bind<CustomEditorColor>(CustomEditorColor::URL);
    wexa::Factory::bind<CustomEditorInput>(CustomEditorInput::URL);
    wexa::Factory::bind<CustomEditorOption>(CustomEditorOption::URL);
    wexa::Factory::bind<CustomEditorSlider>(CustomEditorSlider::URL);
    wexa::Factory::bind<CustomEditorTextrue>(CustomEditorTextrue::URL);
}

} // namespace devtools
