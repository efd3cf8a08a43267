/*
 * Drives the on-screen joystick with simulated fingers and checks what comes out of it. A test
 * first puts the widget on the UI root, then sends presses, moves and releases in design units
 * through the fixture. The widget answers in three places that the tests compare: its own nodes,
 * the static JoyStick state read by the rest of the game, and the begin and end messages collected
 * in order by the fixture. The static state outlives a widget, so the fixture resets it around
 * each test.
 */
#include "tests/ui/widgets/JoyStickFixture.h"

#include "platform/kestle/InputScript.h"
#include "platform/wexa/Image.h"

#include <cmath>

using joystick_test::JoyStickTest;

namespace {

using Seen = std::vector<std::string>;

// Rest means that ring and knob are centred in the widget and fully transparent, and no finger is
// held (touchId -1). The centre is taken from the current size, so the check also holds after a
// resize. A failed ASSERT leaves only this helper, and the calling test goes on.
void expectAtRest(const CustomJoyStick& s) {
    ASSERT_NE(s.spriteBg, nullptr);
    ASSERT_NE(s.spriteCenter, nullptr);
    for (const wexa::Node* n : {static_cast<const wexa::Node*>(s.spriteBg), static_cast<const wexa::Node*>(s.spriteCenter)}) {
        EXPECT_FLOAT_EQ(n->x(), s.width() * 0.5f);
        EXPECT_FLOAT_EQ(n->y(), s.height() * 0.5f);
        EXPECT_FLOAT_EQ(n->alpha(), 0);
    }
    EXPECT_EQ(s.touchId, -1);
}

} // namespace

TEST_F(JoyStickTest, BuiltFromItsItemBindsItsNodesAndRests) {
    auto& s = makeStick();
    EXPECT_NE(s.touchArea, nullptr);
    EXPECT_FALSE(s.touchArea->visible());
    expectAtRest(s);
    EXPECT_TRUE(JoyStick::isUiMode);
    EXPECT_TRUE(messages->seen.empty());
}

// Knob placement for drags from (288, 700): it follows the finger inside the radius and
// stops on the circle outside it.
TEST_F(JoyStickTest, KnobFollowsTheFingerClampedToTheRadius) {
    struct Case { glm::vec2 to; glm::vec2 knob; float offset; };
    const glm::vec2 start{288, 700};
    // The offset is the distance from the start, capped at 55. A drag by (30, 40) gives 50 and the
    // knob sits under the finger; a drag of 200 to the right is capped, so the knob stops at 288 +
    // 55 = 343.
    const Case cases[] = {
        {{288, 700}, {288, 700}, 0},       // no move: knob at the start
        {{318, 740}, {318, 740}, 50},      // inside the radius
        {{488, 700}, {343, 700}, 55},      // 200 to the right: 55 to the right
        {{288, 400}, {288, 645}, 55},      // 300 up
        {{248, 730}, {248, 730}, 50},      // left and down, inside
    };
    // One widget serves all the cases, so each release has to bring it fully back to rest before
    // the next press.
    auto& s = makeStick();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "to " << c.to.x << ", " << c.to.y);
        down(start);
        move(c.to);
        EXPECT_TRUE(JoyStick::activeDir);
        EXPECT_NEAR(JoyStick::offset, c.offset, 1e-3);
        EXPECT_NEAR(s.spriteCenter->x(), c.knob.x, 1e-3);
        EXPECT_NEAR(s.spriteCenter->y(), c.knob.y, 1e-3);
        EXPECT_NEAR(s.spriteBg->x(), start.x, 1e-3); // the ring stays at the start
        EXPECT_NEAR(s.spriteBg->y(), start.y, 1e-3);
        const float d = glm::length(glm::vec2(s.spriteCenter->x(), s.spriteCenter->y()) - start);
        EXPECT_LE(d, JoyStick::maxOffset + 1e-3f);
        up(c.to);
        expectAtRest(s);
    }
    // A press and release without movement still sends its begin and end, so the first case counts
    // too.
    EXPECT_EQ(messages->seen.size(), 2 * std::size(cases));
}

TEST_F(JoyStickTest, BeginAndEndGoOutImmediatelyOncePerTouch) {
    auto& s = makeStick();
    down({100, 900});
    // Delivered before the handler returned, with the new state in place.
    EXPECT_EQ(messages->seen, (Seen{"begin"}));
    // The flag is sampled inside the listener. It must already be true when begin arrives and
    // already false when end arrives, so the widget has to change it before sending.
    EXPECT_EQ(messages->activeWhenSent, (std::vector<bool>{true}));
    EXPECT_EQ(s.touchId, 0);
    EXPECT_EQ(JoyStick::touchStart, glm::vec2(100, 900));
    move({100, 850});
    move({150, 850});
    EXPECT_EQ(messages->seen, (Seen{"begin"}));
    up({150, 850});
    EXPECT_EQ(messages->seen, (Seen{"begin", "end"}));
    EXPECT_EQ(messages->activeWhenSent, (std::vector<bool>{true, false}));
    EXPECT_FALSE(JoyStick::activeDir);
    EXPECT_EQ(JoyStick::worldDirection, glm::vec3(0.0f));
    // Every accepted touch begins again.
    down({200, 200});
    up({200, 200});
    EXPECT_EQ(messages->seen, (Seen{"begin", "end", "begin", "end"}));
    // Extra frames give a late or repeated message the chance to show up; the count has to stay at
    // two touches with two messages each.
    runFrames(3);
    EXPECT_EQ(messages->seen.size(), 4u);
}

TEST_F(JoyStickTest, ASecondFingerIsIgnoredEntirely) {
    auto& s = makeStick();
    down({288, 700}, 0);
    move({288, 650}, 0);
    // Kept from the first finger, to prove that the second finger's move does not turn the
    // direction.
    const float angle = JoyStick::angle;
    down({100, 100}, 1);
    move({400, 100}, 1);
    EXPECT_EQ(s.touchId, 0);
    EXPECT_EQ(JoyStick::touchStart, glm::vec2(288, 700));
    EXPECT_FLOAT_EQ(JoyStick::angle, angle);
    // Releasing the ignored finger must not end the steering; only the finger whose id was taken
    // at the press can do that.
    up({400, 100}, 1);
    EXPECT_TRUE(JoyStick::activeDir);
    EXPECT_EQ(messages->seen, (Seen{"begin"}));
    up({288, 650}, 0);
    EXPECT_EQ(messages->seen, (Seen{"begin", "end"}));
}

TEST_F(JoyStickTest, TheSteeringFingerKeepsSteeringOutsideAndEndsThereOnce) {
    auto& s = makeStick(100, 600);
    s.setSize(200, 200); // covers (100..300, 600..800)
    down({200, 700});    // local (100, 100)
    // The widget's own touchStart is in its local space: (200, 700) minus its position (100, 600)
    // is (100, 100).
    EXPECT_EQ(s.touchStart, glm::vec2(100, 100));
    move({500, 700});    // outside, to the right: captured
    EXPECT_NEAR(JoyStick::offset, 55, 1e-3);
    // Angles are in degrees with straight up as 0, so a drag to the right reads 90.
    EXPECT_NEAR(JoyStick::angle, 90, 1e-3);
    up({500, 100});
    EXPECT_EQ(messages->seen, (Seen{"begin", "end"}));
    expectAtRest(s);
    // A touch that starts outside does not reach it.
    down({500, 500});
    up({500, 500});
    EXPECT_EQ(messages->seen.size(), 2u);
}

// Ways a steering touch can be cut short: each still ends once, and the finger's later
// release sends nothing more.
TEST_F(JoyStickTest, ACutShortTouchEndsOnce) {
    // framesToEnd is how long the end message may take: 0 when the cut itself has to send it
    // before returning, 1 when it may wait for the next frame.
    struct Case { const char* name; int framesToEnd; void (*cut)(CustomJoyStick&); };
    const Case cases[] = {
        {"widget hidden", 0, [](CustomJoyStick& s) { s.setVisible(false); }},
        {"parent hidden", 1, [](CustomJoyStick& s) { s.parent()->setVisible(false); }},
        {"input blocked", 1, [](CustomJoyStick&) { wexa::Root::inst().setInputBlocked(true); }},
        {"widget disposed", 0, [](CustomJoyStick& s) { s.dispose(); }},
    };
    // Each case builds its own parent and widget, because a cut may dispose or hide them. The
    // local shared pointer keeps a disposed widget's memory valid until the case is over.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto parent = std::make_shared<wexa::Component>();
        parent->setSize(576, 1024);
        wexa::Root::inst().addChild(parent);
        auto node = wexa::Package::createObjectFromURL(CustomJoyStick::URL);
        auto s = std::dynamic_pointer_cast<CustomJoyStick>(node);
        ASSERT_NE(s, nullptr);
        parent->addChild(s);
        messages->seen.clear();

        down({288, 700});
        move({288, 600});
        c.cut(*s);
        runFrames(c.framesToEnd);
        EXPECT_EQ(messages->seen, (Seen{"begin", "end"}));
        EXPECT_FALSE(JoyStick::activeDir);
        EXPECT_EQ(JoyStick::worldDirection, glm::vec3(0.0f));
        up({288, 600});
        runFrames(2);
        EXPECT_EQ(messages->seen, (Seen{"begin", "end"}));
        // The block is set on the shared root, so it has to be lifted here or the following cases
        // would get no touches.
        wexa::Root::inst().setInputBlocked(false);
        parent->dispose();
        EXPECT_EQ(messages->seen.size(), 2u) << "disposing after the end sends nothing";
    }
}

TEST_F(JoyStickTest, SteeringClearedByAnotherPartIgnoresTheRestOfThatTouch) {
    auto& s = makeStick();
    down({288, 700});
    move({288, 650});
    const float knobY = s.spriteCenter->y();
    // Here the flag is cleared from outside while the finger is still down. The widget then treats
    // the touch as over: the knob stays put and the release sends no end.
    JoyStick::activeDir = false; // the main game panel interrupts steering
    move({400, 700});
    EXPECT_FLOAT_EQ(s.spriteCenter->y(), knobY);
    up({400, 700});
    runFrames(2);
    EXPECT_EQ(messages->seen, (Seen{"begin"}));
    // The next touch is accepted again.
    down({100, 100});
    EXPECT_EQ(s.touchId, 0);
    up({100, 100});
    // The interrupted touch leaves a begin without an end, so a receiver cannot rely on the two
    // coming in pairs.
    EXPECT_EQ(messages->seen, (Seen{"begin", "begin", "end"}));
}

TEST_F(JoyStickTest, DisposedWhileIdleSwitchesTheDirectionInputOffSilently) {
    auto& s = makeStick();
    // No finger is down, so disposing has no touch to end. It clears the flag all the same, but
    // without a message.
    JoyStick::activeDir = true; // set by something else
    s.dispose();
    EXPECT_FALSE(JoyStick::activeDir);
    EXPECT_TRUE(messages->seen.empty());
}

// The same gestures through the engine's input, from a script: the UI root polls the
// touches the player feeds in the frame they are latched in.
TEST_F(JoyStickTest, AScriptPlayedThroughTheEngineSteersTheWidget) {
    makeStick();
    std::string error;
    auto script = kestle::InputScript::parse(R"({"events": [
        {"t": 0.1, "touch": "begin", "pos": [288, 700]},
        {"t": 0.2, "touch": "move", "pos": [388, 700]},
        {"t": 0.2, "touch": "move", "pos": [288, 500]},
        {"t": 0.3, "touch": "begin", "id": 1, "pos": [50, 50]},
        {"t": 0.4, "touch": "end", "id": 1},
        {"t": 0.5, "touch": "end"}
    ]})", "inline", &error);
    ASSERT_TRUE(script) << error;
    kestle::InputScriptPlayer player(std::move(*script));
    player.attach(engine());
    std::vector<float> angles;
    // Runs until the script is used up and both messages have arrived; the limit of 60 frames
    // keeps a lost message from hanging the test.
    for (int i = 0; i < 60 && !(player.finished() && messages->seen.size() == 2); ++i) {
        step();
        // Sampled once per frame while steering. The two moves share the time 0.2, so the 90
        // looked for below is found only if they are delivered on separate frames.
        if (JoyStick::activeDir) angles.push_back(JoyStick::angle);
    }
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(messages->seen, (Seen{"begin", "end"}));
    // Offset and angle keep their last values after the release, which is why they can still be
    // read here.
    EXPECT_NEAR(JoyStick::offset, 55, 1e-3); // the last move went 200 up
    EXPECT_NEAR(JoyStick::angle, 0, 1e-3);
    EXPECT_NE(std::find_if(angles.begin(), angles.end(), [](float a) { return std::fabs(a - 90) < 1e-3; }),
              angles.end()) << "the move to the right was seen on its own frame";
    expectAtRest(*stick);
}
