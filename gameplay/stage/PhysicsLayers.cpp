/*
 * Names the game's layers and switches off the pairs that must not collide, leaving other pairs as
 * they are.
 */
#include "gameplay/stage/PhysicsLayers.h"

#include "platform/kestle/GameObject.h"
#include "platform/kestle/physics/Physics.h"

namespace gameplay {

void setupPhysicsLayers() {
    using kestle::LayerMask;
    LayerMask::setLayerName(kLayerGround, "Ground");
    LayerMask::setLayerName(kLayerBody, "Body");
    LayerMask::setLayerName(kLayerFoot, "Foot");
    LayerMask::setLayerName(kLayerHoleHitEatCheck, "HoleHitEatCheck");
    LayerMask::setLayerName(kLayerHoleHitEatCheckSmallMan, "HoleHitEatCheckSmallMan");
    LayerMask::setLayerName(kLayerHoleHitSmallManEatCheck, "HoleHitSmallManEatCheck");
    LayerMask::setLayerName(kLayerHoleHitSmallManXiFuCheck, "HoleHitSmallManXiFuCheck");
    LayerMask::setLayerName(kLayerPlayerMoneyCheck, "PlayerMoneyCheck");
    LayerMask::setLayerName(kLayerPlayer, "Player");
    // "Default" has no constant here, so its number is looked up by name.
    kestle::Physics::ignoreLayerCollision(kLayerPlayer, LayerMask::nameToLayer("Default"));
    // The loop relies on the check layers being numbered without gaps, 11 to 15; a layer of
    // another kind placed between them would lose its contact with the ground and the checks.
    for (int check = kLayerHoleHitEatCheck; check <= kLayerPlayerMoneyCheck; ++check) {
        kestle::Physics::ignoreLayerCollision(check, kLayerGround);
        // The checks never meet each other.
        for (int other = kLayerHoleHitEatCheck; other <= kLayerPlayerMoneyCheck; ++other)
            kestle::Physics::ignoreLayerCollision(check, other);
    }
}

} // namespace gameplay
