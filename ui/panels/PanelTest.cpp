/*
 * Binds two buttons, a joystick component and a text from the panel's UI resource, using node
 * names equal to the member names; a tap on either button writes a log line and changes nothing
 * else.
 */
#include "ui/panels/PanelTest.h"

#include "framework/view/ExportViewTool.h"
#include "platform/kestle/Log.h"

void PanelTest::getExportNodeNames() {
    const std::string src = getSourceName();
    ExportViewTool::bindButton(*resNode, src, "button_no", button_no, [this] { on_click_button_no(); });
    ExportViewTool::bindButton(*resNode, src, "button_yes", button_yes, [this] { on_click_button_yes(); });
    ExportViewTool::bindNode(*resNode, src, "joystick", joystick);
    ExportViewTool::bindNode(*resNode, src, "text_desc", text_desc);
}

void PanelTest::on_click_button_no() { kestle::Log::info("---> on_click_button_no"); }
void PanelTest::on_click_button_yes() { kestle::Log::info("---> on_click_button_yes"); }
