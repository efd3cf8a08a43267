// What every hole that wears a skin shares (the player's hole and the battle mode's
// computer holes): putting a worn skin model back into its skin's pool, and the cover
// colour a skin gives the hole.
#pragma once
#include "platform/kestle/Color.h"
#include "platform/kestle/GameObject.h"

#include <memory>

namespace skin_models {

// Stops the model's tweens, detaches and hides it, and pools it under its skin's key
// (a model of skin 0 is only hidden).
void putBack(const std::shared_ptr<kestle::GameObject>& model, int skinId);

// The skin row's colour (r, g, b of 0 to 255) on the cover's renderer; white for no skin
// or a skin without a row. Nothing without a cover or a renderer.
void tintCover(kestle::GameObject* cover, int skinId);

} // namespace skin_models
