#include "devtools/DebugShells.h"

#include "framework/view/ExportViewTool.h"
#include "platform/kestle/Log.h"

template <class Base>
void DebugShell<Base>::getExportNodeNames() {
    if (!this->resNode) return;
    const std::string src = getSourceName();
    for (const auto& n : nodeTable()) {
        wexa::Node*& slot = nodes[n.field];
        if (n.button) ExportViewTool::bindButton(*this->resNode, src, n.field, slot, [this, f = n.field] { on_click(f); });
        else ExportViewTool::bindNode(*this->resNode, src, n.field, slot);
    }
}

template <class Base>
void DebugShell<Base>::on_click(const std::string& field) {
    kestle::Log::info("---> on_click_" + field);
    // The shells' close buttons close them.
    if (field == "btnClose" || field == "buttonClose") this->close(false);
}

template class DebugShell<DebugBase>;
template class DebugShell<EditorShellBase>;
