// Opening and closing a panel through the Director: construction, mask, stack and
// focus, content built from its package item and bound, then closed at once.
#include "framework/view/Director.h"
#include "framework/view/ExportViewTool.h"
#include "platform/kestle/Engine.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Package.h"

#include <benchmark/benchmark.h>

namespace {

const char* kPackage = R"({ "name": "benchview", "items": [
  { "name": "ButtonOk", "type": "button", "width": 100, "height": 40 },
  { "name": "PanelBench", "type": "component", "width": 576, "height": 1024, "children": [
    { "kind": "text", "name": "cc_title", "text": "t" },
    { "src": "ButtonOk", "name": "cc_buttonClose", "x": 10, "y": 10 },
    { "kind": "image", "name": "bg" } ] } ] })";

class PanelBench : public PanelBase {
public:
    wexa::Node* title = nullptr;
    wexa::Button* buttonClose = nullptr;
    std::string PANEL_NAME() override { return "bench"; }
    std::string getSourceName() override { return "ui://benchview/PanelBench"; }
    void getExportNodeNames() override {
        ExportViewTool::bindNode(*this, "bench", "title", title);
        ExportViewTool::bindButton(*this, "bench", "buttonClose", buttonClose, [this] { close(true); });
    }
};

void BM_OpenAndClosePanel(benchmark::State& state) {
    kestle::Log::setEnabled(false);
    kestle::Engine engine;
    wexa::Package::addPackageFromText(kPackage, "", {}, "bench");
    Director::init();
    for (auto _ : state) {
        auto p = Director::openPanel<PanelBench>();
        benchmark::DoNotOptimize(p->isLoaded());
        p->close(true);
    }
    Director::reset();
    kestle::Log::setEnabled(true);
}
BENCHMARK(BM_OpenAndClosePanel);

} // namespace

