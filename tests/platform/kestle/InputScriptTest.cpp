/*
 * Tests JSON input scripts from text to the touches and keys a game reads. parse and load turn
 * text or a file into a script, or give back nothing and fill an error string that starts with the
 * script's name. A parsed script is moved into a player, which is attached to the engine and
 * applies each event in the frame whose time reaches it. The playback tests step the engine by 10
 * ms and read the input after each step, so event times are placed halfway between frame ends,
 * where rounding cannot shift an event to another frame.
 */
#include "platform/kestle/InputScript.h"

#include "platform/kestle/Application.h"
#include "platform/kestle/Input.h"

#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <fstream>

using hole::test::EngineTest;
using kestle::InputScript;
using kestle::InputScriptEvent;
using kestle::InputScriptPlayer;
using kestle::TouchPhase;

TEST(InputScriptTest, ReadsTouchesAndKeys) {
    // Three pairs of events touch on the rules here: equal times are accepted, a missing id means
    // finger 0, and an end may come with or without a position.
    std::string error;
    auto s = InputScript::parse(R"({"design": [288, 512], "events": [
        {"t": 0, "touch": "begin", "pos": [10, 20.5]},
        {"t": 0.5, "touch": "move", "id": 0, "pos": [30, 40]},
        {"t": 0.5, "touch": "begin", "id": 3, "pos": [1, 2]},
        {"t": 1, "touch": "end"},
        {"t": 1, "touch": "end", "id": 3, "pos": [5, 6]},
        {"t": 2, "key": "LeftControl", "down": true},
        {"t": 2.5, "key": "Q", "down": false}
    ]})", "good.json", &error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->design, glm::vec2(288, 512));
    using K = InputScriptEvent::Kind;
    ASSERT_EQ(s->events.size(), 7u);
    const K kinds[] = {K::TouchBegin, K::TouchMove, K::TouchBegin, K::TouchEnd, K::TouchEnd, K::KeyDown, K::KeyUp};
    // The message carries the index, since the loop would otherwise not tell which of the seven
    // kinds differs.
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(s->events[i].kind, kinds[i]) << i;
    EXPECT_EQ(s->events[0].pos, glm::vec2(10, 20.5f));
    EXPECT_EQ(s->events[2].finger, 3);
    // Event 3 is the end without a position, event 4 the one that has it. The flag tells them
    // apart, so a position need not be guessed from its coordinates.
    EXPECT_FALSE(s->events[3].hasPos);
    EXPECT_TRUE(s->events[4].hasPos);
    EXPECT_EQ(s->events[5].key, kestle::Key::LeftControl);
    EXPECT_DOUBLE_EQ(s->events[6].time, 2.5);

    auto empty = InputScript::parse(R"({"events": []})", "empty.json", &error);
    ASSERT_TRUE(empty);
    // A script that leaves out its design size gets 576 by 1024.
    EXPECT_EQ(empty->design, glm::vec2(576, 1024));
    // Each key from 1 up to Count must survive the trip to its name and back. Two keys with the
    // same name would fail here, because the name could lead back to just one of them. Value 0 is
    // left out of the round trip.
    for (int k = 1; k < static_cast<int>(kestle::Key::Count); ++k)
        EXPECT_EQ(InputScript::keyByName(InputScript::keyName(static_cast<kestle::Key>(k))), static_cast<kestle::Key>(k));
}

TEST(InputScriptTest, RefusesMalformedScriptsNamingThePlace) {
    // Each row pairs a script with a part of the message it must cause. The path in the message
    // counts from 0, so a fault in the second event reads events[1]. Apart from the fault under
    // test the rows are kept valid, so that an earlier check does not answer first.
    const std::pair<const char*, const char*> cases[] = {
        {"", "bad.json: not JSON"},
        {"[1]", "bad.json: needs an object"},
        {R"({"events": {}})", "bad.json: events: needs an array"},
        {R"({})", "bad.json: events: needs an array"},
        {R"({"events": [], "speed": 2})", "bad.json: unknown member \"speed\""},
        {R"({"design": [0, 10], "events": []})", "bad.json: design: needs a width and height above 0"},
        {R"({"design": [1], "events": []})", "bad.json: design: needs [x, y]"},
        {R"({"events": [3]})", "bad.json: events[0]: needs an object"},
        {R"({"events": [{"touch": "begin", "pos": [1, 2]}]})", "bad.json: events[0].t: needs a time"},
        {R"({"events": [{"t": -1, "touch": "begin", "pos": [1, 2]}]})", "bad.json: events[0].t: needs a time"},
        {R"({"events": [{"t": "1", "touch": "begin", "pos": [1, 2]}]})", "bad.json: events[0].t: needs a time"},
        {R"({"events": [{"t": 2, "touch": "begin", "pos": [1, 2]}, {"t": 1, "touch": "end"}]})",
         "bad.json: events[1].t: goes back in time"},
        {R"({"events": [{"t": 0}]})", "bad.json: events[0]: needs exactly one of \"touch\" and \"key\""},
        {R"({"events": [{"t": 0, "touch": "begin", "key": "A", "pos": [1, 2]}]})", "needs exactly one of"},
        {R"({"events": [{"t": 0, "touch": "tap", "pos": [1, 2]}]})", "bad.json: events[0].touch: needs \"begin\""},
        {R"({"events": [{"t": 0, "touch": "begin"}]})", "bad.json: events[0].pos: needs [x, y]"},
        {R"({"events": [{"t": 0, "touch": "begin", "pos": [1, "2"]}]})", "bad.json: events[0].pos: needs [x, y]"},
        {R"({"events": [{"t": 0, "touch": "begin", "pos": [1, 2, 3]}]})", "bad.json: events[0].pos: needs [x, y]"},
        {R"({"events": [{"t": 0, "touch": "begin", "pos": [1, 1e300]}]})", "bad.json: events[0].pos: needs [x, y]"},
        {R"({"events": [{"t": 0, "touch": "begin", "id": -1, "pos": [1, 2]}]})", "bad.json: events[0].id: needs a finger"},
        {R"({"events": [{"t": 0, "touch": "begin", "id": 1.5, "pos": [1, 2]}]})", "bad.json: events[0].id: needs a finger"},
        {R"({"events": [{"t": 0, "touch": "move", "pos": [1, 2]}]})", "bad.json: events[0]: finger 0 is not down"},
        {R"({"events": [{"t": 0, "touch": "begin", "pos": [1, 2]}, {"t": 0, "touch": "begin", "pos": [1, 2]}]})",
         "bad.json: events[1]: finger 0 is already down"},
        {R"({"events": [{"t": 0, "touch": "begin", "pos": [1, 2]}, {"t": 1, "touch": "end", "id": 2}]})",
         "bad.json: events[1]: finger 2 is not down"},
        {R"({"events": [{"t": 0, "touch": "begin", "pos": [1, 2], "button": 1}]})", "bad.json: events[0]: unknown member \"button\""},
        {R"({"events": [{"t": 0, "key": "Kp5", "down": true}]})", "bad.json: events[0].key: needs a key name"},
        {R"({"events": [{"t": 0, "key": "None", "down": true}]})", "bad.json: events[0].key: needs a key name"},
        {R"({"events": [{"t": 0, "key": "A"}]})", "bad.json: events[0].down: needs true"},
        {R"({"events": [{"t": 0, "key": "A", "down": 1}]})", "bad.json: events[0].down: needs true"},
    };
    // Both members are pointers to literals, so taking the pair by value copies no text.
    for (auto [text, want] : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::parse(text, "bad.json", &error)) << text;
        // A search rather than an equality, since the rows hold just the start or a middle part of
        // the message.
        EXPECT_NE(error.find(want), std::string::npos) << text << "\n  got: " << error;
    }
    // 300 open brackets are unclosed as well as too deep. The message must name the depth, so the
    // depth check has to come before the parser's own complaint.
    std::string deep(300, '[');
    std::string error;
    EXPECT_FALSE(InputScript::parse(deep, "deep.json", &error));
    EXPECT_NE(error.find("deep.json: not JSON: nested deeper"), std::string::npos) << error;
    // The string still holds the message from the parse above. The exact comparison below
    // therefore also shows that load replaces old text instead of adding to it.
    EXPECT_FALSE(InputScript::load("/no/such/script.json", &error));
    EXPECT_EQ(error, "/no/such/script.json: cannot be read");
}

// A script must end where its JSON value ends, apart from what the parser allows. The s suffix
// matters in these rows: it builds strings with their full length, while a plain C string would
// stop at the NUL and hide the bytes after it. The valid part is 14 characters long, at offsets 0
// to 13, so the NUL is reported at byte 14.
TEST_F(EngineTest, InputScriptRefusesTrailingBytesAndAFolder) {
    using namespace std::string_literals;
    // Valid documents followed by other bytes: a NUL and more, or text after the end.
    const std::pair<std::string, const char*> cases[] = {
        {"{\"events\": []}\0{\"events\": 5}"s, "bad.json: not JSON: a NUL byte at byte 14"},
        {"{\"events\": []}\0"s, "bad.json: not JSON: a NUL byte at byte 14"},
        {"{\"events\": []} x"s, "bad.json: not JSON"},
        {"{\"events\": []}{}"s, "bad.json: not JSON"},
    };
    for (const auto& [text, want] : cases) {
        std::string error;
        // Prints the length and not the text, which may contain a NUL.
        EXPECT_FALSE(InputScript::parse(text, "bad.json", &error)) << text.size();
        EXPECT_NE(error.find(want), std::string::npos) << "got: " << error;
    }
    const auto file = dataDir() / "nul.json";
    { std::ofstream(file, std::ios::binary) << "{\"events\": []}\0garbage"s; }
    std::string error;
    // The temporary stream closed at the end of its own statement, so the whole file is on disk
    // before load opens it.
    EXPECT_FALSE(InputScript::load(file.string(), &error));
    EXPECT_NE(error.find("a NUL byte"), std::string::npos) << error;

    // A folder exists but holds no script, so it gets a message of its own and not the one for a
    // missing file.
    EXPECT_FALSE(InputScript::load(dataDir().string(), &error));
    EXPECT_EQ(error, dataDir().string() + ": is a folder, not a script file");
}

// What the engine's input shows frame by frame while a script plays.
TEST_F(EngineTest, InputScriptPlayerFeedsTouchesAndKeysFrameByFrame) {
    // With a width of 540 the scale is 540 / 576 = 0.9375. The height does not affect the scale,
    // but it is needed to turn y around, because script positions count down from the top and
    // screen positions count up from the bottom.
    kestle::Screen::setSize(540, 1920); // the width decides: 540 / 576 px per unit
    std::string error;
    // Finger 0 begins and ends at the same time, which tests that a tap is still seen as begun for
    // one frame. The key events share times with finger 1, which tests that touches and keys due
    // together arrive together.
    auto s = InputScript::parse(R"({"events": [
        {"t": 0.015, "touch": "begin", "pos": [576, 0]},
        {"t": 0.015, "touch": "end"},
        {"t": 0.045, "touch": "begin", "id": 1, "pos": [0, 1024]},
        {"t": 0.045, "key": "W", "down": true},
        {"t": 0.065, "touch": "move", "id": 1, "pos": [288, 512]},
        {"t": 0.065, "key": "W", "down": false},
        {"t": 0.085, "touch": "end", "id": 1}
    ]})", "frames.json", &error);
    ASSERT_TRUE(s) << error;
    // The script is moved out of s, so from here on its events are read through the player.
    InputScriptPlayer player(std::move(*s));
    // 288 and 512 scale to 270 and 480, and y is then taken from the top edge: 1920 - 480 = 1440.
    // The conversion works before the player is attached.
    EXPECT_EQ(player.toScreen({288, 512}), glm::vec2(270, 1920 - 480));
    player.attach(engine());

    // One line per frame: the touches and whether W is held.
    std::vector<std::string> frames;
    for (int i = 0; i < 8; ++i) {
        // Frame i ends at (i + 1) * 10 ms, so the events at 0.015 are due in the second frame, i =
        // 1.
        step(0.01f);
        std::string line;
        for (int t = 0; t < kestle::Input::touchCount(); ++t) {
            auto touch = kestle::Input::getTouch(t);
            // Indexed by the numeric value of TouchPhase, so the order of the names must follow
            // the order of the enum.
            const char* phases[] = {"began", "moved", "still", "ended", "canceled"};
            line += std::to_string(touch.fingerId) + ":" + phases[static_cast<int>(touch.phase)] + "@" +
                    std::to_string(static_cast<int>(touch.position.x)) + "," +
                    std::to_string(static_cast<int>(touch.position.y)) + " ";
        }
        if (kestle::Input::getKey(kestle::Key::W)) line += "W";
        frames.push_back(line);
    }
    const std::vector<std::string> want = {
        "",
        "0:began@540,1920 ",                    // t 0.015
        "0:ended@540,1920 ",                    // the end due in the same frame, one frame later
        "",
        "1:began@0,960 W",                      // t 0.045: the key in the same frame
        "1:still@0,960 W",
        "1:moved@270,1440 ",                    // t 0.065
        "1:still@270,1440 ",
    };
    EXPECT_EQ(frames, want);
    // Eight frames reach 0.08 and the last event is due at 0.085, so one event is still waiting.
    EXPECT_FALSE(player.finished());
    step(0.01f);
    EXPECT_EQ(kestle::Input::getTouch(0).phase, TouchPhase::Ended);
    // The player is finished as soon as the last event is applied, while the ended touch is still
    // visible. It takes one more frame for the touch to leave the list.
    EXPECT_TRUE(player.finished());
    step(0.01f);
    EXPECT_EQ(kestle::Input::touchCount(), 0);
    // Moves and keys count as well as begins and ends, and the delayed end counts once.
    EXPECT_EQ(player.applied(), 7u);
}

TEST_F(EngineTest, InputScriptLoadsTheSampleFile) {
    std::string error;
    auto s = InputScript::load((assetsDir() / "input" / "joystick_demo.json").string(), &error);
    ASSERT_TRUE(s) << error;
    // Must stop the test on failure, since front and back below are undefined on an empty list.
    // Three events leave room for at least one between the first begin and the last end.
    ASSERT_GE(s->events.size(), 3u);
    EXPECT_EQ(s->events.front().kind, InputScriptEvent::Kind::TouchBegin);
    EXPECT_EQ(s->events.back().kind, InputScriptEvent::Kind::TouchEnd);
}

TEST_F(EngineTest, InputScriptPlayerPlaysEventsAppendedWhileItPlays) {
    // An empty script is finished after its first frame, yet the player stays attached and its
    // clock runs on. That is what lets a later append take effect.
    InputScriptPlayer player(InputScript{});
    player.attach(engine());
    step(0.01f);
    EXPECT_TRUE(player.finished());

    // The kind is not set, so this relies on TouchBegin being the default. Times are on the
    // player's clock, which stands at 0.01 now, so 0.015 falls into the next frame.
    InputScriptEvent begin;
    begin.time = 0.015;
    begin.hasPos = true;
    begin.pos = {288, 512};
    ASSERT_TRUE(player.append(begin));
    step(0.01f);
    EXPECT_EQ(kestle::Input::touchCount(), 1);
    EXPECT_EQ(kestle::Input::getTouch(0).phase, TouchPhase::Began);

    InputScriptEvent end;
    end.kind = InputScriptEvent::Kind::TouchEnd;
    end.time = 0.01; // before the begin: refused
    EXPECT_FALSE(player.append(end));
    // The refused event left nothing behind, so the same finger can still be ended with a later
    // time. The clock is at 0.02 and the next frame reaches 0.03.
    end.time = 0.025;
    ASSERT_TRUE(player.append(end));
    step(0.01f);
    EXPECT_EQ(kestle::Input::getTouch(0).phase, TouchPhase::Ended);
    step(0.01f);
    EXPECT_EQ(kestle::Input::touchCount(), 0);
    EXPECT_TRUE(player.finished());
    // The begin and the accepted end; the refused one is not counted.
    EXPECT_EQ(player.applied(), 2u);
}
