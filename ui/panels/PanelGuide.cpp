/*
 * Lays the guide overlay over a target node and keeps it there. onLoaded copies the context,
 * places the tip and the hand once, then starts a frame timer; each tick goes through safeRefresh
 * to refresh, which measures with frameRect and moves the highlight, click area, hand and
 * blockers. The hand has two drivers: while a drag sequence is stored in tween, that moves it,
 * otherwise refresh does. Measuring is done in the coordinates of resNode, so targets from other
 * parts of the node tree can be framed.
 */
#include "ui/panels/PanelGuide.h"

#include "framework/view/ExportViewTool.h"
#include "framework/view/ToolsUI.h"
#include "platform/kestle/Log.h"
#include "platform/tween/Sequence.h"
#include "platform/wexa/Image.h"
#include "platform/wexa/Root.h"
#include "platform/wexa/Text.h"
#include "platform/wexa/Tween.h"
#include "progress/guide/mgrGuide.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

namespace {

// A handle can still hold a node that was already disposed, so both conditions are tested before a
// target is measured.
bool alive(const kestle::Handle<wexa::Node>& h) { return h && !h->isDisposed(); }

// A node's centre in the coordinates of `space`.
glm::vec2 centreIn(const wexa::Node& n, const wexa::Node& space) {
    return space.globalToLocal(n.localToGlobal({n.width() / 2, n.height() / 2}));
}

} // namespace

PanelGuide::PanelGuide() {
    panelLayer = PANEL_LAYER::UI_TOP;
    bShowMask = false;
}

void PanelGuide::getExportNodeNames() {
    const std::string s = getSourceName();
    ExportViewTool::bindNode(*resNode, s, "touchTop", touchTop);
    ExportViewTool::bindNode(*resNode, s, "touchBottom", touchBottom);
    ExportViewTool::bindNode(*resNode, s, "touchLeft", touchLeft);
    ExportViewTool::bindNode(*resNode, s, "touchRight", touchRight);
    ExportViewTool::bindNode(*resNode, s, "comGuideTip", comGuideTip);
    ExportViewTool::bindNode(*resNode, s, "labelContent", labelContent);
    ExportViewTool::bindNode(*resNode, s, "graphMask", graphMask);
    ExportViewTool::bindNode(*resNode, s, "graphClick", graphClick);
    ExportViewTool::bindNode(*resNode, s, "graphShow", graphShow);
    ExportViewTool::bindNode(*resNode, s, "graphHand", graphHand);
}

void PanelGuide::onLoaded() {
    const auto* c = std::any_cast<PanelGuideContext>(&context);
    // Without a context neither the touch handler nor the frame timer is installed, and ctx stays
    // empty, which the other methods check first.
    if (!c) return;
    ctx = *c;
    tryShowTip();
    // Runs before the first refresh, so that a drag sequence is already stored in tween and
    // refresh leaves the hand's position to it.
    tryShowGuideHand();
    safeRefresh();
    ToolsUI::registerTouch(resNode.get(), [](QKTouchEventContext& t) {
        if (t.bClick) mgrGuide::sendGuideMsg(mgrGuide::EVENT_CLICK_GUIDE_MASK);
    });
    frame_ = Timer::callLoopFrame([this] {
        if (ctx && !isDisposed()) safeRefresh();
    },
                                  Timer::Owner(this));
}

void PanelGuide::dispose() {
    // Stopped first, so no frame tick measures or moves nodes while the base class takes the panel
    // down. The drag sequence repeats without end and would not finish by itself, so it is killed
    // here too.
    frame_.stop();
    PanelBase::dispose();
    if (tween) {
        tween->kill(false);
        tween.reset();
    }
}

void PanelGuide::tryShowTip() {
    if (!comGuideTip || !ctx) return;
    comGuideTip->setScale(0, 0);
    wexa::Tween::scale(*comGuideTip, {1, 1}, 0.3f)->setEase(tween::Ease::OutBack);
    if (!ctx->content.empty()) {
        if (labelContent) labelContent->setText(ctx->content);
        comGuideTip->setVisible(true);
    } else {
        comGuideTip->setVisible(false);
    }
    // The widget position is a fraction of the content size, and a coordinate of zero or less
    // means the middle. For example (0.25, 0) on a content of 1000 by 600 puts the tip at (250,
    // 300).
    const float fx = ctx->widget.x > 0 ? ctx->widget.x : 0.5f;
    const float fy = ctx->widget.y > 0 ? ctx->widget.y : 0.5f;
    comGuideTip->setXY(fx * resNode->width(), fy * resNode->height());
}

// Picks the finger effect: tapping without drag targets, otherwise dragging, with a looping
// sequence that visits the live drag targets in order and returns to the target. The stops are
// measured once, when the sequence is built. Each leg takes one second, so two live drag targets
// give a round of three seconds.
void PanelGuide::tryShowGuideHand() {
    if (!ctx || !graphHand || !alive(ctx->target) || ctx->target->width() <= 0) return;
    const bool drag = ctx->dragTargets && !ctx->dragTargets->empty();
    if (!drag) {
        addEffect(TAP_EFFECT, graphHand, 0, 100);
        return;
    }
    addEffect(DRAG_EFFECT, graphHand, 0, 100);
    // The round starts and ends on the target, so each pass joins the next.
    const glm::vec2 home = centreIn(*ctx->target, *resNode);
    graphHand->setXY(home.x, home.y);
    auto seq = tween::sequence();
    for (const auto& d : *ctx->dragTargets) {
        // A drag target that is gone is left out of the path, while frameRect gives up the whole
        // measurement for it.
        if (!alive(d)) continue;
        seq->append(wexa::Tween::move(*graphHand, centreIn(*d, *resNode), 1.0f));
    }
    seq->append(wexa::Tween::move(*graphHand, home, 1.0f));
    // The legs keep their own easing; the time line itself runs evenly.
    seq->setEase(tween::Ease::Linear);
    seq->setLoops(-1, tween::LoopType::Restart);
    seq->setAutoKill(false);
    tween = seq;
}

// Starts with the target's rectangle and widens it to enclose every drag target. A target at x
// 200, 100 wide at scale 0.5, spans 200 to 250; a drag target spanning 400 to 460 widens the frame
// to 200 to 460. An empty result means there is nothing to frame; a drag target that is gone
// throws instead, and safeRefresh catches that.
std::optional<PanelGuide::Frame> PanelGuide::frameRect() const {
    if (!ctx || !alive(ctx->target) || !resNode) return std::nullopt;
    const wexa::Node& t = *ctx->target;
    if (std::fabs(t.scaleX()) <= 0.01f || std::fabs(t.scaleY()) <= 0.01f) return std::nullopt;
    const glm::vec2 tl = resNode->globalToLocal(t.localToGlobal({0, 0}));
    Frame f{tl.x, tl.y, tl.x + t.width() * std::fabs(t.scaleX()), tl.y + t.height() * std::fabs(t.scaleY())};
    if (ctx->dragTargets && !ctx->dragTargets->empty()) {
        for (const auto& d : *ctx->dragTargets) {
            // Throwing leaves the highlight, hand and blockers where the last good frame put them,
            // rather than shrinking the frame to the remaining nodes.
            if (!alive(d)) throw std::runtime_error("a drag target is gone");
            const glm::vec2 p = resNode->globalToLocal(d->localToGlobal({0, 0}));
            const float r = p.x + d->width() * d->scaleX();
            const float b = p.y + d->height() * d->scaleY();
            f.left = std::min(f.left, p.x);
            f.top = std::min(f.top, p.y);
            f.right = std::max(f.right, r);
            f.bottom = std::max(f.bottom, b);
        }
    }
    return f;
}

void PanelGuide::refresh() {
    if (!ctx || !resNode) return;
    const int mask = static_cast<int>(ctx->maskType);
    if (graphMask) graphMask->setVisible(mask == 0 || mask == 1);
    // With the target gone the dimming is taken away, whatever the mask type; the other nodes keep
    // their last place.
    if (!alive(ctx->target)) {
        if (graphMask) graphMask->setVisible(false);
        return;
    }
    const auto f = frameRect();
    if (!f) return;
    const float w = f->right - f->left;
    const float h = f->bottom - f->top;
    const glm::vec2 centre{f->left + w / 2, f->top + h / 2};
    for (wexa::Graph* g : {graphClick, graphShow}) {
        if (!g) continue;
        g->setXY(centre.x, centre.y);
        g->setSize(w, h);
    }
    if (graphHand) {
        // While the drag sequence runs it moves the finger; the frame only mirrors it.
        const float hx = f->left + w * 2 / 3;
        // The fingertip rests two thirds into the frame, both across and down, unless the drag
        // sequence is moving it.
        if (!tween) graphHand->setXY(hx, f->top + h * 2 / 3);
        // Mirrors the hand near the right edge of the root. With a frame from 600 to 700, hx is
        // about 667; on a root 750 wide the limit is 650, so the hand is flipped.
        graphHand->setScale(hx > wexa::Root::inst().width() - w ? -1.0f : 1.0f, graphHand->scaleY());
    }
    const float cw = resNode->width(), ch = resNode->height();
    // Each blocker is put on one edge of the frame and centred along the content's other axis, so
    // the four move apart or together as the frame changes.
    if (touchTop) touchTop->setXY(cw / 2, f->top);
    if (touchBottom) touchBottom->setXY(cw / 2, f->bottom);
    if (touchLeft) touchLeft->setXY(f->left, ch / 2);
    if (touchRight) touchRight->setXY(f->right, ch / 2);
}

void PanelGuide::safeRefresh() {
    try {
        refresh();
    } catch (const std::exception& e) {
        // Skipped for this frame only; said once per overlay.
        if (!measureWarned_) kestle::Log::warning(std::string("PanelGuide: frame not measured: ") + e.what());
        measureWarned_ = true;
    }
}

void ViewGuideTip::getExportNodeNames() {
    ExportViewTool::bindNode(*resNode, getSourceName(), "labelContent", labelContent);
}
