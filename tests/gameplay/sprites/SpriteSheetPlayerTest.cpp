// The sprite-sheet player on the fixed clock: when each sprite shows and when a
// non-looping animation ends, by frame rate, speed and loop; what play, stop and the
// template fields do; and the fallbacks for bad template values.
#include "gameplay/sprites/SpriteSheetPlayer.h"

#include "platform/kestle/GameObject.h"
#include "platform/kestle/SpriteRenderer.h"
#include "platform/kestle/Template.h"

#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace {

using hole::test::EngineTest;
using kestle::GameObject;

// Each letter becomes a sprite name of its own, so "abc" gives the three sprites "a", "b" and "c"
// and a timeline can be read letter by letter.
SpriteSheetData anim(const std::string& name, const std::string& letters) {
    SpriteSheetData d{name, {}};
    for (char c : letters) d.sprites.emplace_back(1, c);
    return d;
}

class SpriteSheetTest : public EngineTest {
protected:
    // The renderer goes on before the player, because a player added to an object without one logs
    // that at once, as the last test shows. fps and anims are set before the first step.
    SpriteSheetPlayer* make(int fps, std::vector<SpriteSheetData> anims) {
        obj = GameObject::create("Fx");
        renderer = obj->addComponent<kestle::SpriteRenderer>();
        auto* p = obj->addComponent<SpriteSheetPlayer>();
        p->fps = fps;
        p->anims = std::move(anims);
        // The callback runs inside step(), after run() has raised frame, so an end carries the
        // number of the frame it happened in.
        p->setComplateCallback([this](const std::string& name) { timeline += " end:" + name + "@" + std::to_string(frame); });
        return p;
    }
    // Runs frames, noting each sprite change and each end as "sprite@frame".
    void run(int frames, float dt) {
        // Starting from the sprite already shown keeps the one set by play() out of the timeline;
        // only later changes are noted.
        std::string shown = renderer->sprite;
        for (int i = 0; i < frames; ++i) {
            ++frame;
            step(dt);
            // The assignment inside the sum also updates shown, so a sprite that stays is noted
            // once.
            if (renderer->sprite != shown) timeline += " " + (shown = renderer->sprite) + "@" + std::to_string(frame);
        }
    }
    GameObject* obj = nullptr;
    kestle::SpriteRenderer* renderer = nullptr;
    std::string timeline;
    // Counts on across calls of run(), so a test that runs 8 and then 16 frames reads one timeline
    // numbered 1 to 24.
    int frame = 0;
};

TEST_F(SpriteSheetTest, FrameTimingByRateSpeedAndLoop) {
    struct Case {
        const char* what;
        int fps;
        float speed;
        bool loop;
        const char* sprites;
        float dt;
        int frames;
        const char* timeline;
    };
    // 1/64 s frames and 8 sprites a second: a sprite lasts exactly 8 frames.
    const Case cases[] = {
        {"plays once", 8, 1, false, "abc", 1 / 64.f, 40, " b@8 c@16 end:run@24"},
        {"loops", 8, 1, true, "abc", 1 / 64.f, 40, " b@8 c@16 a@24 b@32 c@40"},
        {"twice as fast", 8, 2, false, "abc", 1 / 64.f, 40, " b@4 c@8 end:run@12"},
        {"half speed", 8, 0.5f, true, "abc", 1 / 64.f, 40, " b@16 c@32"},
        {"speed 0 holds", 8, 0, false, "abc", 1 / 64.f, 40, ""},
        {"one sprite ends after 1/fps", 8, 1, false, "a", 1 / 64.f, 40, " end:run@8"},
        {"one sprite a frame at most", 8, 2, false, "abc", 1 / 4.f, 5, " b@1 c@2 end:run@3"},
        {"time past 0 is dropped", 8, 1, true, "ab", 5 / 64.f, 8, " b@2 a@4 b@6 a@8"},
    };
    // 1/64 is exact in binary, so no rounding moves a change by a frame. At speed 2 a sprite lasts
    // 1/16 s, 4 frames, and "abc" ends at 12. In the last case two frames of 5/64 s pass the 8/64
    // s of a sprite and the extra 2/64 is lost, so changes come every 2 frames; carried over, it
    // would bring the third change at frame 5 instead of 6.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        timeline.clear();
        frame = 0;
        auto* p = make(c.fps, {anim("run", c.sprites)});
        // A step of no length lets the components begin without using up any of the animation's
        // time.
        step(0); // created and begun
        p->animSpeed(c.speed);
        p->play("run", c.loop);
        EXPECT_EQ(renderer->sprite, "a") << "the first sprite shows at once";
        run(c.frames, c.dt);
        EXPECT_EQ(timeline, c.timeline);
        // The next case makes a new object and overwrites obj and renderer, so this one has to go
        // first.
        kestle::destroyImmediate(obj);
    }
}

TEST_F(SpriteSheetTest, PlayAskingForTheCurrentAnimationDoesNothing) {
    auto* p = make(8, {anim("idle", "ab"), anim("jump", "xyz")});
    step(0);
    p->play("jump", false);
    run(8, 1 / 64.f); // y
    p->play("jump", true); // neither restarts nor loops
    p->play("nope", true); // no such animation
    p->play(7, true);      // no such index
    run(16, 1 / 64.f);
    // Three sprites of 8 frames each end at 24. A restart at frame 8 would have shown x again, and
    // a switch to looping would have left out the end.
    EXPECT_EQ(timeline, " y@8 z@16 end:jump@24");
    EXPECT_FALSE(p->loop);

    p->play("jump", false); // the one that just ended: still nothing
    run(8, 1 / 64.f);
    EXPECT_EQ(renderer->sprite, "z");
    // Makes "idle" the current animation, which is what lets "jump" start over on the next line.
    p->play(0, true);
    p->play("jump", false); // after another one it plays again
    EXPECT_EQ(renderer->sprite, "x");
    EXPECT_EQ(p->currentAnimIndex, 1);

    p->stop();
    // 16 frames are enough for y and z to appear if the player were still running.
    run(16, 1 / 64.f);
    EXPECT_EQ(renderer->sprite, "x") << "stop keeps the sprite shown";
    EXPECT_FALSE(p->currentSprites.has_value());
}

TEST_F(SpriteSheetTest, TemplateFieldsAndBadValues) {
    std::string error;
    auto tpl = kestle::Template::fromJson(kestle::Json::parse(R"({"name": "Boom", "components": [
        {"type": "SpriteRenderer"},
        {"type": "SpriteSheetPlayer", "fields": {"fps": 0, "loop": true,
          "anims": [{"name": "empty", "sprites": []}, {"name": "boom", "sprites": ["s0", "s1"]}]}}]})"),
                                          "test", &error);
    ASSERT_TRUE(tpl) << error;
    auto* o = tpl->instantiate();
    auto* p = o->getComponent<SpriteSheetPlayer>();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->anims.size(), 2u);
    EXPECT_EQ(p->anims[1].sprites, (std::vector<std::string>{"s0", "s1"}));
    // The message is there as soon as instantiate() returns, before a frame has run.
    EXPECT_TRUE(log().contains("fps 0 is not positive, playing at 10"));

    p->play("empty", true);
    EXPECT_TRUE(log().contains("animation \"empty\" has no sprites"));
    EXPECT_FALSE(p->currentSprites.has_value());
    // Frames with no current sprites must pass without trouble.
    runFrames(10);

    p->play("boom", true);
    EXPECT_FLOAT_EQ(p->leftTime, 0.1f) << "1 / the fallback rate, never 1 / 0";
    // A negative speed is held at 0, so the looping "boom" stays on s0 through the next 30 frames.
    p->animSpeed(-3);
    EXPECT_EQ(p->animSpeed(), 0);
    runFrames(30);
    EXPECT_EQ(o->getComponent<kestle::SpriteRenderer>()->sprite, "s0");

    // Without a renderer the player logs and plays on without drawing.
    auto* bare = GameObject::create("Bare")->addComponent<SpriteSheetPlayer>();
    EXPECT_TRUE(log().contains("找不到SpriteRenderer:Bare"));
    bare->anims = {anim("a", "pq")};
    bare->play("a", false);
    runFrames(30);
    EXPECT_FALSE(bare->currentSprites.has_value());
}

} // namespace
