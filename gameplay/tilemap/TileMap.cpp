/*
 * Covers the camera's view with a fixed set of tiles that are moved, not created or destroyed, as
 * the camera travels. The constructor sizes the grid from the screen; the load callback then fills
 * it, places it once and starts the frame loop that repeats updateMap.
 */
#include "gameplay/tilemap/TileMap.h"

#include "framework/res/ResKestle.h"
#include "framework/res/ResLoader.h"
#include "platform/kestle/Application.h"
#include "platform/kestle/Log.h"

#include <cmath>

int TileMap::tilesFor(int pixels) {
    if (pixels <= 0) {
        kestle::Log::warning("TileMap: screen edge of " + std::to_string(pixels) + " pixels, using one tile");
        return 1;
    }
    // The extra tile covers the strip left open when the view starts partway through a cell: 1080
    // pixels give ceil(2.11) + 1 = 4.
    return static_cast<int>(std::ceil(static_cast<float>(pixels) / PIXELS_PER_TILE)) + 1;
}

TileMap::TileMap(kestle::Camera& cam) : camera(&cam) {
    tileWidth = tilesFor(kestle::Screen::width());
    tileHeight = tilesFor(kestle::Screen::height());
    tiles.assign(static_cast<size_t>(tileWidth), std::vector<kestle::Handle<kestle::GameObject>>(static_cast<size_t>(tileHeight)));
    loadMap();
}

TileMap::~TileMap() { placement_.stop(); }

void TileMap::loadMap() {
    std::weak_ptr<bool> alive = alive_;
    ResLoader::loadRes<res::TemplateAsset>(TILE_ADDRESS, [this, alive](std::shared_ptr<res::TemplateAsset> tile) {
        // Holding only a weak reference lets a load that finishes after the map's destruction
        // return before it touches this.
        if (alive.expired()) return;
        if (!tile) {
            kestle::Log::error("TileMap: cannot load " + TILE_ADDRESS);
            return;
        }
        for (int i = 0; i < tileWidth; ++i)
            for (int j = 0; j < tileHeight; ++j) {
                auto* o = tile->instantiate();
                if (!o) continue;
                o->setName(std::to_string(i) + std::to_string(j));
                tiles[static_cast<size_t>(i)][static_cast<size_t>(j)] = kestle::Handle<kestle::GameObject>(o);
            }
        updateMap();
        auto* first = tiles[0][0].get();
        if (!first) return;
        // loadMap can be called again, so the earlier loop ends before its timer is replaced.
        placement_.stop();
        placement_ = Timer::callLoop(
            Timer::FRAME_INTERVAL,
            [this, alive] {
                if (!alive.expired()) updateMap();
            },
            Timer::Owner(kestle::Handle<kestle::Object>(first)));
    });
}

void TileMap::updateMap() {
    auto* cam = camera.get();
    if (!cam) return;
    bottomLeft = cam->screenToWorldPoint({0, 0, 0});
    // Rounding down matters left of the origin: x = -6 gives floor(-1.17) = -2, a tile spanning
    // -10.24 to -5.12, while truncating to -1 would leave the edge bare.
    const int fx = static_cast<int>(std::floor(bottomLeft.x / tileSize));
    const int fy = static_cast<int>(std::floor(bottomLeft.y / tileSize));
    for (int i = 0; i < tileWidth; ++i)
        for (int j = 0; j < tileHeight; ++j)
            if (auto* t = tiles[static_cast<size_t>(i)][static_cast<size_t>(j)].get())
                t->transform().setPosition({(static_cast<float>(fx + i) + 0.5f) * tileSize,
                                            (static_cast<float>(fy + j) + 0.5f) * tileSize, 0.0f});
}
