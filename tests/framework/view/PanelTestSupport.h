// Panels of the tests' own for the panel and director tests.
#pragma once
#include "tests/framework/view/ViewTestSupport.h"

#include "framework/view/PanelBase.h"
#include "platform/wexa/Button.h"

#include <string>
#include <vector>

namespace viewtest {

// An inline function has one static list for the whole program, so panels and tests see the same
// entries. Fixtures that check it clear it in SetUp.
inline std::vector<std::string>& trace() {
    static std::vector<std::string> t;
    return t;
}

// Each tag gives a distinct class, which matters because the Director finds panels and singletons
// by type. The tag also appears in the trace, as in "P50:onLoaded".
template <int Tag, int Layer = PANEL_LAYER::UI, PANEL_STYLE Style = PANEL_STYLE::DIALOG>
class TPanel : public PanelBase {
public:
    wexa::Button* buttonClose = nullptr;
    std::string source = "ui://vt/PanelA";
    int focusGained = 0, focusLost = 0;

    TPanel() {
        panelLayer = Layer;
        panelStyle = Style;
    }
    std::string PANEL_NAME() override { return "P" + std::to_string(Tag); }
    std::string getSourceName() override { return source; }
    void getExportNodeNames() override {
        ExportViewTool::bindButton(*this, getSourceName(), "buttonClose", buttonClose, [this] { close(false); });
    }
    void onLoaded() override { trace().push_back(PANEL_NAME() + ":onLoaded"); }
    void onOpenComplete() override { trace().push_back(PANEL_NAME() + ":onOpenComplete"); }
    // Counts calls, not changes: a repeated onFocus(true) adds one more. The base call does the
    // actual focus change.
    void onFocus(bool f) override {
        PanelBase::onFocus(f);
        (f ? focusGained : focusLost)++;
    }
};

class WaitPanel : public PanelBase {
public:
    WaitPanel() {
        panelLayer = PANEL_LAYER::TOP;
        bShowMask = false;
    }
    std::string PANEL_NAME() override { return "wait"; }
    std::string getSourceName() override { return "ui://vt/PanelWait"; }
    void getExportNodeNames() override {}
};

} // namespace viewtest
