/*
 * Lowers and hides the bridge pieces at creation, then raises them on the beat table. Each piece
 * gets its own sequence: wait, activate, rise for 0.1 s.
 */
#include "gameplay/props/BrigeScript.h"

#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/Log.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"

KESTLE_COMPONENT(BrigeScript) { c.field("brigeObjects", &BrigeScript::brigeObjects); }

void BrigeScript::onCreated() {
    for (auto& h : brigeObjects)
        if (auto* piece = h.get()) {
            auto p = piece->transform().localPosition();
            p.y = kHiddenHeight;
            piece->transform().setLocalPosition(p);
            piece->setActive(false);
        }
}

void BrigeScript::showBrige() {
    // The loop indexes both lists by piece, so a shorter list would be read past its end.
    if (static_cast<int>(brigeObjects.size()) != kPieceCount) {
        kestle::Log::error(kCountError);
        return;
    }
    for (int i = 0; i < kPieceCount; ++i) {
        auto* piece = brigeObjects[static_cast<size_t>(i)].get();
        if (!piece) continue; // destroyed with its view
        kestle::Handle<kestle::GameObject> h(piece);
        auto seq = tween::sequence();
        seq->setTarget(kestle::Handle<kestle::Object>(&piece->transform()));
        // Piece 0 waits 1/30 s and piece 14 31/30 s; pieces 2 and 3 share frame 5 and rise
        // together.
        seq->appendInterval(static_cast<float>(kShowFrames[static_cast<size_t>(i)]) / 30.0f)
            ->appendCallback([h] {
                if (auto* p = h.get()) p->setActive(true);
            })
            ->append(tween::localMoveY(piece->transform(), kShownHeight, 0.1f));
    }
}
