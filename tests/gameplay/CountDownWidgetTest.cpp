// The hole's count-down widget and its timed ring: the ring's angle clamped while the
// value is kept, its own colour, the icon that goes with it, a timed change on the wall
// clock; MakeTimer's time text and colour bands, a higher ratio at once, a lower one in
// 20 steps of 0.05 s (restarted by a new update), and texts that are not numbers.
#include "GameplayFixture.h"

#include "gameplay/hole/MakeTimer.h"
#include "gameplay/hole/ProgressUnlockScriptToTime.h"
#include "gameplay/numbers/CustomNumberScript.h"

#include "framework/event/QKEventDispatcher.h"
#include "platform/kestle/Clock.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/SpriteRenderer.h"

#include <cmath>

namespace {

using gameplay_test::GameplayFixture;
using kestle::GameObject;

class CountDown : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        widget = GameObject::create("countDownTime");
        auto* ringObj = GameObject::create("ringLeftTime", widget);
        auto* arc = GameObject::create("art_circleProgress", ringObj);
        renderer = arc->addComponent<kestle::SpriteRenderer>();
        shared = std::make_shared<kestle::Material>();
        renderer->setSharedMaterial(shared);
        ring = ringObj->addComponent<ProgressUnlockScriptToTime>();
        number = GameObject::create("leftTimeNumber", widget)->addComponent<CustomNumberScript>();
        timer = widget->addComponent<MakeTimer>();
        timer->scriptProgressLeftTime = kestle::Handle<ProgressUnlockScriptToTime>(ring);
        timer->TimerNumber = kestle::Handle<CustomNumberScript>(number);
        runFrames(1);
    }
    float angle() const { return const_cast<kestle::SpriteRenderer*>(renderer)->material()->getFloat("_Angle", -1); }
    kestle::Color colour() const {
        return const_cast<kestle::SpriteRenderer*>(renderer)->material()->getColor("_MainColor", {0, 0, 0, 0});
    }
    void post(const char* msg, const std::string& text) {
        QKEventDispatcher::DispatchEvent(msg, text);
        QKEventDispatcher::Update();
    }

    std::shared_ptr<kestle::Material> shared;
    GameObject* widget = nullptr;
    kestle::SpriteRenderer* renderer = nullptr;
    ProgressUnlockScriptToTime* ring = nullptr;
    CustomNumberScript* number = nullptr;
    MakeTimer* timer = nullptr;
};

TEST_F(CountDown, RingDrawsTheClampedAngleOnItsOwnMaterialAndKeepsTheValue) {
    EXPECT_FLOAT_EQ(ring->getProgress(), 1.0f) << "the widget starts full";
    for (auto [p, a] : {std::pair{1.5f, 360.0f}, {-0.2f, 0.0f}, {0.25f, 90.0f}}) {
        ring->setProgress(p);
        EXPECT_FLOAT_EQ(ring->getProgress(), p);
        EXPECT_FLOAT_EQ(angle(), a) << p;
    }
    ring->setProgressColor(1, 0, 0, 1);
    EXPECT_FLOAT_EQ(colour().g, 0.0f);
    EXPECT_FALSE(shared->hasProperty("_MainColor")) << "the template's material is left alone";
}

TEST_F(CountDown, RingsTimedChangeRunsOnTheWallClockAndItsIconGoesWithIt) {
    // Before any change the first one is at once and keeps no callback.
    int done = 0;
    ring->tweenToProgress(0.5f, [&done] { ++done; });
    EXPECT_FLOAT_EQ(ring->getProgress(), 0.5f);
    ring->startProgress = 0;
    ring->targetProgress = 1; // as after a change
    ring->totalChangeDur = 360000; // ms per 360: this change of 0.5 lasts 500 ms
    ring->tweenToProgress(0.0f, [&done] { ++done; });
    kestle::Clock::advance(std::chrono::milliseconds(250));
    runFrames(1);
    EXPECT_NEAR(ring->getProgress(), 0.25f, 1e-3f);
    EXPECT_EQ(done, 0);
    kestle::Clock::advance(std::chrono::milliseconds(250));
    runFrames(1);
    EXPECT_FLOAT_EQ(ring->getProgress(), 0.0f);
    EXPECT_EQ(done, 1);

    auto* icon = GameObject::create("foodIcon");
    ring->foodIconObject = kestle::Handle<GameObject>(icon);
    kestle::Handle<GameObject> iconHandle(icon);
    kestle::destroy(widget);
    runFrames(1);
    EXPECT_FALSE(iconHandle);
}

TEST_F(CountDown, TimeTextAndColourBands) {
    const kestle::Color green{0.3372549f, 0.99607843f, 0.4117647f, 1}, yellow{1, 0.92156863f, 0.019607844f, 1},
        red{1, 0.003921569f, 0.003921569f, 1};
    struct Case {
        const char* seconds;
        const char* shown;
        kestle::Color colour;
    };
    for (const Case& c : {Case{"90", "01h30", green}, Case{"20", "00h20", green}, Case{"19", "00h19", yellow},
                          Case{"10", "00h10", yellow}, Case{"9", "00h09", red}, Case{"0", "00h00", red}}) {
        post(MakeTimer::MSG_LEFT_TIME, c.seconds);
        EXPECT_EQ(number->numberValue, c.shown) << c.seconds;
        EXPECT_FLOAT_EQ(colour().g, c.colour.g) << c.seconds;
        EXPECT_FLOAT_EQ(colour().b, c.colour.b) << c.seconds;
    }
}

TEST_F(CountDown, AHigherRatioShowsAtOnceALowerOneIsReachedInTwentySteps) {
    ring->setProgress(0.5f);
    post(MakeTimer::MSG_LEFT_TIME_RATIO, "0.8");
    EXPECT_FLOAT_EQ(ring->getProgress(), 0.8f);

    post(MakeTimer::MSG_LEFT_TIME_RATIO, "0.4");
    EXPECT_FLOAT_EQ(ring->getProgress(), 0.8f) << "the run-down starts with the next tick";
    std::vector<float> seen; // the values after each step
    for (int f = 0; f < 90; ++f) { // 1.5 s in frames
        const float before = ring->getProgress();
        runFrames(1);
        if (ring->getProgress() != before) seen.push_back(ring->getProgress());
    }
    // Steps of 0.02, ending at 0.4 or one step below it.
    ASSERT_GE(seen.size(), 20u);
    ASSERT_LE(seen.size(), 21u);
    EXPECT_NEAR(seen[0], 0.78f, 1e-4f);
    EXPECT_NEAR(seen[19], 0.4f, 1e-4f);
    EXPECT_GE(seen.back(), 0.38f - 1e-4f);
    EXPECT_FALSE(timer->mainGameLeftTimeProTimer.isRunning());

    // A second update during a run-down starts again from where the ring stands.
    post(MakeTimer::MSG_LEFT_TIME_RATIO, "0.0");
    runFrames(30); // 0.5 s: about 10 of 20 steps
    const float midway = ring->getProgress();
    post(MakeTimer::MSG_LEFT_TIME_RATIO, "0.1");
    runFrames(90);
    EXPECT_LT(midway, 0.3f);
    EXPECT_NEAR(ring->getProgress(), 0.1f, (midway - 0.1f) / 20 + 1e-4f);
}

TEST_F(CountDown, TextsThatAreNotNumbersAreLoggedAndIgnored) {
    post(MakeTimer::MSG_LEFT_TIME, "30");
    ring->setProgress(0.6f);
    for (const char* bad : {"", "abc", "0.5x", "nan", "inf"}) {
        post(MakeTimer::MSG_LEFT_TIME_RATIO, bad);
        post(MakeTimer::MSG_LEFT_TIME, bad);
        runFrames(30);
        EXPECT_FLOAT_EQ(ring->getProgress(), 0.6f) << bad;
        EXPECT_FALSE(std::isnan(angle())) << bad;
        EXPECT_EQ(number->numberValue, "00h30") << bad;
    }
    EXPECT_TRUE(log().contains("MakeTimer: left time ratio \"abc\" is not a number; ignored"));
    // The same ratio again does not start a run-down that never ends.
    post(MakeTimer::MSG_LEFT_TIME_RATIO, "0.6");
    EXPECT_FALSE(timer->mainGameLeftTimeProTimer.isRunning());
    // A sender's ratio never divides by a total of 0.
    EXPECT_EQ(MakeTimer::ratioText(5, 0), "0");
    EXPECT_EQ(MakeTimer::ratioText(5, 20), "0.25");
}

} // namespace
