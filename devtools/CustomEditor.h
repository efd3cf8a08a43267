// The property widgets of the UI package "debug": a title with one editing control each
// (check box, colour swatch, text input, drop-down, slider, image). registerWidgets()
// binds them to their package items, so the UI library builds these classes wherever
// such an item appears. CustomEditorOption hands the value of the chosen entry to its
// change callbacks. Developer builds only.
#pragma once
#include "framework/view/CustomButton.h"
#include "framework/view/CustomComponent.h"
#include "platform/wexa/ComboBox.h"
#include "platform/wexa/Image.h"
#include "platform/wexa/ProgressBar.h"
#include "platform/wexa/Text.h"

#include <any>
#include <functional>
#include <string>
#include <vector>

class CustomEditorCheckBox : public CustomButton {
public:
    static constexpr const char* URL = "ui://debug/CustomEditorCheckBox";
    wexa::Image* imageGou = nullptr;
    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
};

class CustomEditorColor : public CustomComponent {
public:
    static constexpr const char* URL = "ui://debug/CustomEditorColor";
    wexa::Text* titleText = nullptr;
    wexa::Graph* colorGraph = nullptr;
    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
};

class CustomEditorInput : public CustomComponent {
public:
    static constexpr const char* URL = "ui://debug/CustomEditorInput";
    wexa::Text* titleText = nullptr;
    wexa::Input* input = nullptr;
    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
};

class CustomEditorOption : public CustomComponent {
public:
    static constexpr const char* URL = "ui://debug/CustomEditorOption";
    // One entry of the drop-down: its text and the value it stands for. Values compare
    // by identity (the very same object), as setValue describes.
    struct CustomOptionData {
        std::string desc;
        std::shared_ptr<std::any> value;
        CustomOptionData() = default;
        CustomOptionData(std::string d, std::shared_ptr<std::any> v) : desc(std::move(d)), value(std::move(v)) {}
    };
    using Callback = std::function<void(const std::shared_ptr<std::any>&)>;

    wexa::Text* titleText = nullptr;
    wexa::ComboBox* tab = nullptr;

    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;

    void setTitle(const std::string& t);
    // The drop-down's entries become the descs, in order; no entry is chosen here.
    void init(std::vector<CustomOptionData> options);
    // Chooses the last entry holding this very value; an empty value does nothing.
    void setValue(const std::shared_ptr<std::any>& value);
    const std::shared_ptr<std::any>& getValue() const { return _value; }
    // Adds a change handler: _value becomes the chosen entry's value, then `callback`
    // hears it. Every call adds one more handler.
    void onChangeCallback(Callback callback);

    std::shared_ptr<std::any> _value;
    std::vector<CustomOptionData> _options;
};

class CustomEditorSlider : public CustomComponent {
public:
    static constexpr const char* URL = "ui://debug/CustomEditorSlider";
    wexa::Text* titleText = nullptr;
    wexa::Slider* slider = nullptr;
    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
};

class CustomEditorTextrue : public CustomComponent {
public:
    static constexpr const char* URL = "ui://debug/CustomEditorTextrue";
    wexa::Text* titleText = nullptr;
    wexa::Image* texture = nullptr;
    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
};

namespace devtools {
// Binds the six widget classes to their package items.
void registerWidgets();
} // namespace devtools
