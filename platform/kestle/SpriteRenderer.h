// A 2D sprite drawn in the world: the sprite (an asset address), its tint, flips and
// sorting order (Renderer::sortingOrder), with the materials of any renderer.
#pragma once
#include "platform/kestle/Color.h"
#include "platform/kestle/Renderer.h"

#include <string>

namespace kestle {

class SpriteRenderer : public Renderer {
public:
    std::string sprite; // asset address, "" for none
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
};

} // namespace kestle
