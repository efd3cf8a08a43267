/*
 * Gives the tip zones their motion and their reaction to the hole. The base class holds the whole
 * flow: a first rise hands over to an endless bob, and a contact leads to tryOpenTip. Subclasses
 * fill in the panel's context and what follows a successful opening. Both tweens are kept as
 * members so that removal can kill whichever is running.
 */
#include "gameplay/adzones/AdDonutTipArea.h"

#include "gameplay/adzones/HoleEntry.h"

#include "progress/ProgressPanels.h"

#include "framework/view/Director.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/GameObject.h"
#include "platform/tween/TransformTweens.h"

KESTLE_COMPONENT(AdDonutTipArea) {}
KESTLE_COMPONENT(AdDonutTipHitArea) {
    c.base<AdDonutTipArea>();
    c.field("tipIndex", &AdDonutTipHitArea::tipIndex);
    c.field("bSingle", &AdDonutTipHitArea::bSingle);
}
KESTLE_COMPONENT(AdDonutTipUpgradeArea) { c.base<AdDonutTipArea>(); }

void AdDonutTipArea::onBegin() {
    kestle::Transform& t = transform();
    rise_ = tween::localMove(t, {0.0f, 0.4f, 0.0f}, 0.8f)->setRelative();
    rise_->setTarget(kestle::Handle<kestle::Object>(&t));
    // The callback captures a raw this, so it asks the handle first; a completion that arrives
    // after the zone is gone does nothing.
    kestle::Handle<kestle::Object> alive(this);
    rise_->onComplete([this, alive] {
        if (alive) startBobbing();
    });
}

void AdDonutTipArea::startBobbing() {
    kestle::Transform& t = transform();
    // The two relative moves cancel out: from 0.4 above its placed height the zone sinks to 0.4
    // below and returns, so restarting the loop adds no jump or drift.
    auto down = tween::localMove(t, {0.0f, -0.8f, 0.0f}, 0.8f)->setRelative();
    down->setEase(tween::Ease::InOutQuad);
    auto up = tween::localMove(t, {0.0f, 0.8f, 0.0f}, 0.8f)->setRelative();
    up->setEase(tween::Ease::InOutQuad);
    seq = tween::sequence();
    seq->append(down)->append(up);
    seq->setLoops(-1, tween::LoopType::Restart);
    seq->setTarget(kestle::Handle<kestle::Object>(&t));
}

void AdDonutTipArea::onRemoved() {
    if (rise_) rise_->kill();
    rise_.reset();
    if (seq) seq->kill();
    seq.reset();
}

void AdDonutTipArea::onContactBegin(kestle::Collider& other) {
    if (!adzones::holeOf(other)) return;
    tryOpenTip();
}

bool AdDonutTipArea::tryOpenTip() {
    if (Director::findPanelByName(adzones::PANEL_DONUT_SINGLE_TIP)) return false;
    if (!ProgressPanels::openPanel(adzones::PANEL_DONUT_SINGLE_TIP, tipContext())) return false;
    afterOpen();
    return true;
}

PanelDonutSingleTipContext AdDonutTipHitArea::tipContext() const {
    PanelDonutSingleTipContext ctx;
    ctx.bSingle = true;
    ctx.index = tipIndex;
    return ctx;
}

// Reached only after the panel has opened, so a refused opening leaves the zone active for another
// entry.
void AdDonutTipHitArea::afterOpen() { gameObject().setActive(false); }
