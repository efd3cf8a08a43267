// TileMap: a grid of copies of one square tile (5.12 units wide in the x-y plane) that
// keeps the camera's view covered. The grid is one tile wider and higher than the
// screen needs and snaps to a fixed world grid every frame, starting at the cell under
// the screen's bottom-left corner.
//
//   auto map = std::make_unique<TileMap>(*camera);   // loads "Assets/Game/res/Tile.prefab"
//
// Tiles are named by their column and row written one after the other ("112" is column
// 1, row 12). Placement runs from a frame timer owned by tile [0, 0], so it stops when
// that tile is gone, and when the map itself is dropped.
#pragma once
#include "framework/timer/Timer.h"
#include "platform/kestle/Camera.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Object.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

class TileMap {
public:
    static inline const std::string TILE_ADDRESS = "Assets/Game/res/Tile.prefab";
    static constexpr float PIXELS_PER_TILE = 512.0f;

    explicit TileMap(kestle::Camera& camera);
    TileMap(const TileMap&) = delete;
    TileMap& operator=(const TileMap&) = delete;
    ~TileMap();

    kestle::Handle<kestle::Camera> camera;
    // [column][row]
    std::vector<std::vector<kestle::Handle<kestle::GameObject>>> tiles;
    int tileWidth = 0;
    int tileHeight = 0;
    float tileSize = 5.12f;
    // The world point under the screen's bottom-left corner, shared by all maps.
    static inline glm::vec3 bottomLeft{0.0f};

    void loadMap();
    void updateMap();

    // Columns or rows for a screen edge of that many pixels: ceil(pixels / 512) + 1.
    static int tilesFor(int pixels);

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    Timer placement_;
};
