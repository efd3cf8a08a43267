// The game's physics layers and which of them touch. The eat checks, the money check and
// the small-man rings are triggers that only meet the props ("Default", "Body") and the
// hole; they never touch the ground, so nothing rests on them. The hole's controller
// stands on "Player": it slides along what stands on "Foot" (the map border, a donut
// step's walls) and the ground, and passes through "Default", so a wall put on
// "Default" when its step opens lets the hole by.
//
//   8 "Ground"  9 "Body"  10 "Foot"  11 "HoleHitEatCheck"  12 "HoleHitEatCheckSmallMan"
//   13 "HoleHitSmallManEatCheck"  14 "HoleHitSmallManXiFuCheck"  15 "PlayerMoneyCheck"
//   16 "Player"
#pragma once

namespace gameplay {

constexpr int kLayerGround = 8;
constexpr int kLayerBody = 9;
constexpr int kLayerFoot = 10;
constexpr int kLayerHoleHitEatCheck = 11;
constexpr int kLayerHoleHitEatCheckSmallMan = 12;
constexpr int kLayerHoleHitSmallManEatCheck = 13;
constexpr int kLayerHoleHitSmallManXiFuCheck = 14;
constexpr int kLayerPlayerMoneyCheck = 15;
constexpr int kLayerPlayer = 16;

// Names the layers and sets the collision matrix of the current physics world.
void setupPhysicsLayers();

} // namespace gameplay
