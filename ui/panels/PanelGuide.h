// The guide overlay: frames the guide step's target node with a highlight and a click
// area, blocks touches around the frame with four blockers (touches inside the frame go
// through to the target beneath), dims the screen for the mask types 0 and 1, shows a
// finger effect (tapping, or dragging along the drag targets to the target) and the tip
// bubble. Every click that lands on the overlay is reported as the guide event
// "clickGuideMask". The frame follows the target every frame.
//
// Opened by the guide engine with a PanelGuideContext (installed with
// mgrGuide::setGuidePanel<PanelGuide>()); without one it shows its item as laid out.
#pragma once
#include "progress/guide/PanelGuideContext.h"

#include "framework/timer/Timer.h"
#include "framework/view/PanelBase.h"
#include "framework/view/ViewBase.h"
#include "platform/kestle/Log.h"

#include <memory>
#include <optional>
#include <string>

namespace wexa {
class Component;
class Graph;
class Text;
} // namespace wexa
namespace tween {
class Sequence;
}

class PanelGuide : public PanelBase {
public:
    static constexpr const char* TAP_EFFECT = "Assets/Game/res/uieffect/guide_hand_tap.prefab";
    static constexpr const char* DRAG_EFFECT = "Assets/Game/res/uieffect/guide_hand_drag.prefab";

    PanelGuide();

    std::optional<PanelGuideContext> ctx;
    std::shared_ptr<tween::Sequence> tween;
    wexa::Component* touchTop = nullptr;
    wexa::Component* touchBottom = nullptr;
    wexa::Component* touchLeft = nullptr;
    wexa::Component* touchRight = nullptr;
    wexa::Component* comGuideTip = nullptr;
    wexa::Text* labelContent = nullptr;
    wexa::Graph* graphMask = nullptr;
    wexa::Graph* graphClick = nullptr;
    wexa::Graph* graphShow = nullptr;
    wexa::Graph* graphHand = nullptr;

    std::string PANEL_NAME() override { return "无效界面"; }
    std::string getSourceName() override { return "ui://PanelGuide/PanelGuide"; }
    void getExportNodeNames() override;
    void onLoaded() override;
    void dispose() override;

    void tryShowTip();
    void tryShowGuideHand();
    void refresh();

    // The frame (left, top, right, bottom) in the content's coordinates, or none while
    // the target is missing, gone or shrunk to nothing.
    struct Frame {
        float left = 0, top = 0, right = 0, bottom = 0;
    };
    std::optional<Frame> frameRect() const;

    void on_click_graphMask() { kestle::Log::info("---> on_click_graphMask"); }
    void on_click_graphClick() { kestle::Log::info("---> on_click_graphClick"); }
    void on_click_graphShow() { kestle::Log::info("---> on_click_graphShow"); }
    void on_click_graphHand() { kestle::Log::info("---> on_click_graphHand"); }

private:
    // refresh, with a failure while measuring ignored for this frame.
    void safeRefresh();
    Timer frame_;
    bool measureWarned_ = false;
};

// A tip view of the guide package; nothing creates it.
class ViewGuideTip : public ViewBase {
public:
    wexa::Text* labelContent = nullptr;
    std::string getSourceName() override { return "ui://PanelGuide/ViewGuideTip"; }
    void getExportNodeNames() override;
};
