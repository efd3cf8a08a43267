// SpriteSheetPlayer: plays frame-by-frame animations on the SpriteRenderer of its
// object. Its animations (`anims`), frame rate (`fps`) and renderer (`render`) come
// from the object template; code drives it:
//
//   player->play("explode", false);
//   player->setComplateCallback([](const std::string& name) { /* "explode" ended */ });
//   player->animSpeed(2);        // twice as fast, but never more than one sprite a frame
//
// Asking again for the animation that plays (or that just ended or was stopped) does
// nothing: another one must be played first. A frame rate that is not positive falls
// back to 10 sprites a second, an animation without sprites plays nothing, and a
// negative speed holds the sprite like 0; each is logged.
#pragma once
#include "gameplay/sprites/SpriteSheetData.h"
#include "platform/kestle/Component.h"
#include "platform/kestle/Object.h"
#include "platform/kestle/SpriteRenderer.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class SpriteSheetPlayer : public kestle::Behaviour {
public:
    static constexpr int DEFAULT_FPS = 10;

    bool loop = false;
    int fps = DEFAULT_FPS;
    std::string currentAnimName;
    int currentAnimIndex = -1;
    // Seconds of scaled time left before the next sprite.
    float leftTime = 0;
    // None: nothing plays.
    std::optional<std::vector<std::string>> currentSprites;
    int currentSpriteIdx = 0;
    kestle::Handle<kestle::SpriteRenderer> render;
    std::vector<SpriteSheetData> anims;
    std::function<void(const std::string&)> onComplateCallback;

    float animSpeed() const { return _animSpeed; }
    void animSpeed(float speed);

    // The first animation of that exact name; nothing when none has it.
    void play(const std::string& name, bool loop);
    void play(int animIdx, bool loop);
    void resetCurrentAnim(int animIdx);
    // The renderer keeps the sprite it shows.
    void stop() { currentSprites.reset(); }
    void setComplateCallback(std::function<void(const std::string&)> callback) { onComplateCallback = std::move(callback); }

    void onCreated() override;
    void onFrame() override;

private:
    // 1 / fps, with the fallback rate when fps is not positive.
    float frameTime() const;
    void show(int idx);
    float _animSpeed = 1;
};
