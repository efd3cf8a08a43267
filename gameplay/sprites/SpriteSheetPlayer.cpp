/*
 * Steps through a list of sprite addresses on a countdown. play() picks an animation, and
 * resetCurrentAnim() copies its sprites, shows the first and starts the countdown, which onFrame()
 * runs down before it shows the next. Whether currentSprites holds a value is the one sign that
 * something plays, so a stop, a normal end and an empty animation all clear it.
 */
#include "gameplay/sprites/SpriteSheetPlayer.h"

#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Time.h"

KESTLE_COMPONENT(SpriteSheetPlayer) {
    c.field("loop", &SpriteSheetPlayer::loop);
    c.field("fps", &SpriteSheetPlayer::fps);
    c.field("render", &SpriteSheetPlayer::render);
    c.field("anims", &SpriteSheetPlayer::anims);
}

void SpriteSheetPlayer::onCreated() {
    // A renderer set in the template wins over the one on the same object.
    if (!render) {
        if (auto* r = gameObject().getComponent<kestle::SpriteRenderer>()) render = kestle::Handle<kestle::SpriteRenderer>(r);
        else kestle::Log::error("找不到SpriteRenderer:" + gameObject().name());
    }
    if (fps <= 0)
        kestle::Log::warning("SpriteSheetPlayer " + gameObject().name() + ": fps " + std::to_string(fps) +
                             " is not positive, playing at " + std::to_string(DEFAULT_FPS));
}

float SpriteSheetPlayer::frameTime() const { return 1.0f / static_cast<float>(fps > 0 ? fps : DEFAULT_FPS); }

void SpriteSheetPlayer::animSpeed(float speed) {
    if (speed < 0) {
        kestle::Log::warning("SpriteSheetPlayer: animSpeed " + std::to_string(speed) + " is negative, holding the sprite");
        speed = 0;
    }
    _animSpeed = speed;
}

void SpriteSheetPlayer::play(const std::string& name, bool loop_) {
    for (size_t i = 0; i < anims.size(); ++i)
        if (anims[i].name == name) {
            play(static_cast<int>(i), loop_);
            return;
        }
}

void SpriteSheetPlayer::play(int animIdx, bool loop_) {
    // A refused call leaves loop as it was, too.
    if (animIdx < 0 || animIdx >= static_cast<int>(anims.size()) || animIdx == currentAnimIndex) return;
    currentAnimIndex = animIdx;
    loop = loop_;
    resetCurrentAnim(animIdx);
}

void SpriteSheetPlayer::resetCurrentAnim(int animIdx) {
    if (animIdx < 0 || animIdx >= static_cast<int>(anims.size())) return;
    const auto& anim = anims[static_cast<size_t>(animIdx)];
    currentAnimName = anim.name;
    currentSpriteIdx = 0;
    leftTime = frameTime();
    if (anim.sprites.empty()) {
        kestle::Log::warning("SpriteSheetPlayer: animation \"" + anim.name + "\" has no sprites");
        currentSprites.reset();
        return;
    }
    currentSprites = anim.sprites;
    show(0);
}

void SpriteSheetPlayer::show(int idx) {
    // Without a renderer the countdown and the end callback still run.
    if (auto* r = render.get()) r->sprite = (*currentSprites)[static_cast<size_t>(idx)];
}

void SpriteSheetPlayer::onFrame() {
    if (!currentSprites) return;
    // At 10 fps leftTime starts at 0.1: speed 2 uses it up in 0.05 seconds, speed 0 never does.
    leftTime -= kestle::Time::deltaTime() * _animSpeed;
    if (leftTime > 0) return;
    ++currentSpriteIdx;
    if (currentSpriteIdx >= static_cast<int>(currentSprites->size())) {
        if (!loop) {
            // Cleared before the callback runs, so that a play() made inside the callback is not
            // wiped out afterwards.
            currentSprites.reset();
            if (onComplateCallback) onComplateCallback(currentAnimName);
            return;
        }
        currentSpriteIdx = 0;
    }
    show(currentSpriteIdx);
    // What went past 0 is dropped: at most one sprite a frame.
    leftTime = frameTime();
}
