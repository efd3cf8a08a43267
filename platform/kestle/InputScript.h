// Scripted input: timed touches and keys read from a small JSON file (the format is in
// docs/input-script-format.md) and fed into Input frame by frame, as a touch screen and
// keyboard would, so a headless run or a test can play the same gestures every time.
//
//   std::string error;
//   auto script = kestle::InputScript::load("assets/input/joystick_demo.json", &error);
//   if (!script) { Log::error(error); return; }
//   kestle::InputScriptPlayer player(std::move(*script));
//   player.attach(engine);           // feeds Input at the start of every frame
//   engine.runFrames(300);
//
// Positions are design units of the UI (y downwards, origin top-left); the player maps
// them to screen pixels the way the UI root fits its design size to the screen (the
// smaller of width and height ratios), then to Input's bottom-left origin.
//
// A script is checked whole when it is read: anything malformed (not JSON, a missing or
// mistyped member, an unknown member or key name, times going backwards, a move or end of
// a finger that is not down, a begin of one that is) refuses the whole script, with an
// error naming the file and the place ("demo.json: events[3].pos: needs [x, y]").
#pragma once
#include "platform/kestle/Input.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace kestle {

class Engine;

struct InputScriptEvent {
    enum class Kind { TouchBegin, TouchMove, TouchEnd, KeyDown, KeyUp };
    double time = 0; // seconds from the start of playing
    Kind kind = Kind::TouchBegin;
    int finger = 0;
    bool hasPos = false; // an end without a position ends where the finger was
    glm::vec2 pos{0.0f};  // design units
    Key key = Key::None;
};

struct InputScript {
    glm::vec2 design{576.0f, 1024.0f};
    std::vector<InputScriptEvent> events; // in time order

    // `source` names the text in errors (a file name). std::nullopt with `error` set
    // when the script is malformed.
    static std::optional<InputScript> parse(std::string_view text, const std::string& source, std::string* error);
    // Reads and parses a file; a file that cannot be read is an error too.
    static std::optional<InputScript> load(const std::string& path, std::string* error);

    // Key names as the script writes them ("A", "Space", "LeftControl", "Alpha1", "F5").
    static std::optional<Key> keyByName(std::string_view name);
    static const char* keyName(Key key);
};

class InputScriptPlayer {
public:
    explicit InputScriptPlayer(InputScript script);
    ~InputScriptPlayer();
    InputScriptPlayer(const InputScriptPlayer&) = delete;
    InputScriptPlayer& operator=(const InputScriptPlayer&) = delete;

    // Plays on `engine`: one advance at the start of each of its frames, before input is
    // latched. Detached when the player is destroyed.
    void attach(Engine& engine);
    void detach();

    // One frame of `dt` seconds: applies the events that are due and sets Input's
    // touches and keys for the frame. A finger or key changes at most once per frame, so
    // a begin and an end due in the same frame show in two frames.
    void advance(float dt);

    // Appends an event to a script that is being written while it plays (a test's
    // player that decides its next touch from what it sees). The event must not go back
    // in time before the last one; false, and nothing appended, when it does.
    bool append(const InputScriptEvent& event);

    // Every event applied and every finger released (its end frame fed).
    bool finished() const;
    double elapsed() const { return elapsed_; }
    size_t applied() const { return next_; }

    // Design units to Input's screen pixels (bottom-left origin) for the current Screen.
    glm::vec2 toScreen(glm::vec2 designPos) const;

private:
    struct Finger {
        int id = 0;
        glm::vec2 pos{0.0f}; // screen pixels
        TouchPhase phase = TouchPhase::Began;
    };

    InputScript script_;
    size_t next_ = 0;
    double elapsed_ = 0;
    std::vector<Finger> fingers_;
    Engine* engine_ = nullptr;
    int service_ = -1;
};

} // namespace kestle
