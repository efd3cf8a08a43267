/*
 * Reads a JSON script of timed touch and key events and plays it into Input. Reader checks the
 * whole text and fills an InputScript, with events in time order; parse and load wrap it for text
 * and files. InputScriptPlayer hooks itself into an engine as a frame service, and each frame
 * feeds the events that have come due. It keeps its own list of fingers, because Input takes the
 * full touch set, not changes.
 */
#include "platform/kestle/InputScript.h"

#include "platform/kestle/Application.h"
#include "platform/kestle/Engine.h"
#include "platform/kestle/JsonRead.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace kestle {

namespace {

// In the order of the Key enum.
constexpr std::array<const char*, static_cast<size_t>(Key::Count)> kKeyNames = {
    "None", "Escape", "Return", "Space", "Backspace", "Tab", "LeftControl", "RightControl", "LeftShift",
    "RightShift", "LeftAlt", "RightAlt", "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};

// Reads one script; every check names its place, and the first failure ends the read.
class Reader {
public:
    explicit Reader(std::string source) : source_(std::move(source)) {}
    std::string error;

    // Always returns false, so a check can record its message and leave in one statement.
    bool fail(const std::string& where, const std::string& what) {
        error = source_ + ": " + (where.empty() ? "" : where + ": ") + what;
        return false;
    }

    bool point(const Json& v, const std::string& where, glm::vec2& out) {
        if (v.is_array() && v.size() == 2) {
            auto x = jsonReal<float>(v[0]), y = jsonReal<float>(v[1]);
            if (x && y) {
                out = {*x, *y};
                return true;
            }
        }
        return fail(where, "needs [x, y] (two numbers)");
    }

    // Refusing unknown members turns a misspelt optional one, such as "position" for "pos", into
    // an error instead of silently ignoring it.
    bool members(const Json& obj, const std::string& where, std::initializer_list<const char*> allowed) {
        for (auto it = obj.begin(); it != obj.end(); ++it)
            if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return it.key() == a; }))
                return fail(where, "unknown member \"" + it.key() + "\"");
        return true;
    }

    bool read(std::string_view text, InputScript& out) {
        Json doc;
        std::string why;
        // The JSON reader ends a document at a NUL byte: what follows one would be
        // ignored unseen, so the script is refused there.
        if (auto nul = text.find('\0'); nul != std::string_view::npos)
            return fail("", "not JSON: a NUL byte at byte " + std::to_string(nul) + " (nothing may follow the document)");
        if (!parseJson(text, doc, &why)) return fail("", "not JSON: " + why);
        if (!doc.is_object()) return fail("", "needs an object with \"events\"");
        if (!members(doc, "", {"design", "events"})) return false;
        if (doc.contains("design")) {
            if (!point(doc["design"], "design", out.design)) return false;
            if (!(out.design.x > 0 && out.design.y > 0)) return fail("design", "needs a width and height above 0");
        }
        if (!doc.contains("events") || !doc["events"].is_array()) return fail("events", "needs an array of events");
        // Fingers currently down, used to check that begin, move and end follow each other
        // properly. Keys get no such check, and a script may finish with fingers still down.
        std::set<int> down;
        double last = 0;
        const Json& events = doc["events"];
        for (size_t i = 0; i < events.size(); ++i) {
            const std::string at = "events[" + std::to_string(i) + "]";
            const Json& e = events[i];
            if (!e.is_object()) return fail(at, "needs an object");
            InputScriptEvent ev;
            auto t = e.contains("t") ? jsonReal<double>(e["t"]) : std::nullopt;
            if (!t || *t < 0) return fail(at + ".t", "needs a time in seconds, 0 or more");
            // Equal times are allowed, so several events can share a moment. The order matters
            // because the player stops at the first event that is not due yet.
            if (*t < last) return fail(at + ".t", "goes back in time (the event before is at " + std::to_string(last) + ")");
            ev.time = last = *t;
            const bool touch = e.contains("touch"), key = e.contains("key");
            // The two flags are equal when both members are present or both are missing, and
            // either case is refused.
            if (touch == key) return fail(at, "needs exactly one of \"touch\" and \"key\"");
            if (touch) {
                if (!members(e, at, {"t", "touch", "id", "pos"})) return false;
                // A value that is not a string becomes an empty phase and ends in the same error
                // as an unknown word.
                const std::string phase = e["touch"].is_string() ? e["touch"].get<std::string>() : "";
                if (phase == "begin") ev.kind = InputScriptEvent::Kind::TouchBegin;
                else if (phase == "move") ev.kind = InputScriptEvent::Kind::TouchMove;
                else if (phase == "end") ev.kind = InputScriptEvent::Kind::TouchEnd;
                else return fail(at + ".touch", "needs \"begin\", \"move\" or \"end\"");
                if (e.contains("id")) {
                    auto id = jsonInteger<int>(e["id"]);
                    if (!id || *id < 0) return fail(at + ".id", "needs a finger number, 0 or more");
                    ev.finger = *id;
                }
                if (e.contains("pos")) {
                    if (!point(e["pos"], at + ".pos", ev.pos)) return false;
                    // An end may omit its position. hasPos then stays unset, and the player leaves
                    // the finger where it last was.
                    ev.hasPos = true;
                } else if (ev.kind != InputScriptEvent::Kind::TouchEnd) {
                    return fail(at + ".pos", "needs [x, y] (two numbers)");
                }
                const bool isDown = down.count(ev.finger) > 0;
                const std::string finger = "finger " + std::to_string(ev.finger);
                if (ev.kind == InputScriptEvent::Kind::TouchBegin) {
                    if (isDown) return fail(at, finger + " is already down");
                    down.insert(ev.finger);
                } else {
                    if (!isDown) return fail(at, finger + " is not down");
                    if (ev.kind == InputScriptEvent::Kind::TouchEnd) down.erase(ev.finger);
                }
            } else {
                if (!members(e, at, {"t", "key", "down"})) return false;
                auto k = e["key"].is_string() ? InputScript::keyByName(e["key"].get<std::string>()) : std::nullopt;
                if (!k || *k == Key::None) return fail(at + ".key", "needs a key name (\"A\", \"Space\", \"LeftControl\", ...)");
                if (!e.contains("down") || !e["down"].is_boolean()) return fail(at + ".down", "needs true (press) or false (release)");
                ev.key = *k;
                ev.kind = e["down"].get<bool>() ? InputScriptEvent::Kind::KeyDown : InputScriptEvent::Kind::KeyUp;
            }
            out.events.push_back(ev);
        }
        return true;
    }

private:
    std::string source_;
};

} // namespace

std::optional<Key> InputScript::keyByName(std::string_view name) {
    // The index found is the enum value, so kKeyNames must follow the order of Key exactly. A key
    // added without a name would leave a null entry at the end, and comparing with that is
    // undefined. Matching is case-sensitive.
    for (size_t i = 0; i < kKeyNames.size(); ++i)
        if (name == kKeyNames[i]) return static_cast<Key>(i);
    return std::nullopt;
}

const char* InputScript::keyName(Key key) {
    auto i = static_cast<size_t>(key);
    // Key::Count and anything beyond it have no entry and read as "None".
    return i < kKeyNames.size() ? kKeyNames[i] : "None";
}

std::optional<InputScript> InputScript::parse(std::string_view text, const std::string& source, std::string* error) {
    Reader r(source);
    InputScript s;
    // A failed read may already have filled part of s; it is dropped here, so callers get a
    // complete script or nothing.
    if (!r.read(text, s)) {
        if (error) *error = r.error;
        return std::nullopt;
    }
    return s;
}

std::optional<InputScript> InputScript::load(const std::string& path, std::string* error) {
    std::error_code ec;
    // On some platforms a folder opens as a stream and fails only when read, so it is told apart
    // first. With ec a missing path does not throw; it is reported below as unreadable.
    if (std::filesystem::is_directory(path, ec)) {
        if (error) *error = path + ": is a folder, not a script file";
        return std::nullopt;
    }
    // Binary mode keeps the bytes as stored, so the NUL position Reader reports is a true file
    // offset.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path + ": cannot be read";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), path, error);
}

InputScriptPlayer::InputScriptPlayer(InputScript script) : script_(std::move(script)) {}

InputScriptPlayer::~InputScriptPlayer() { detach(); }

void InputScriptPlayer::attach(Engine& engine) {
    // Dropping any earlier registration first keeps the player from being advanced twice per
    // frame.
    detach();
    engine_ = &engine;
    // The callback captures this player's address, which is why the destructor has to detach.
    service_ = engine.addFrameService(FrameSlot::Inbox, [this](float dt) { advance(dt); });
}

void InputScriptPlayer::detach() {
    // An engine that is already gone took its services with it.
    if (engine_ && Engine::current() == engine_) engine_->removeFrameService(service_);
    engine_ = nullptr;
    service_ = -1;
}

bool InputScriptPlayer::append(const InputScriptEvent& event) {
    // Written as a negated >= so that a NaN time is refused too. Times may equal the last event's
    // but not precede it, which keeps the list sorted for advance. Finger order is not checked
    // here as it is in Reader.
    if (!(event.time >= 0) || (!script_.events.empty() && event.time < script_.events.back().time)) return false;
    script_.events.push_back(event);
    return true;
}

// Maps design coordinates, with y running down from the top, to Input's bottom-left origin, using
// one scale for both axes. Design 1920x1080 on a 960x720 screen gives s = min(0.5, 0.667) = 0.5,
// so (100, 200) becomes (50, 720 - 100) = (50, 620).
glm::vec2 InputScriptPlayer::toScreen(glm::vec2 p) const {
    const float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
    float s = std::min(sw / script_.design.x, sh / script_.design.y);
    // A screen with no size would squash every point to zero, so the scale falls back to 1.
    if (!(s > 0)) s = 1;
    return {p.x * s, sh - p.y * s};
}

void InputScriptPlayer::advance(float dt) {
    // Fingers whose end was fed last frame are gone; the rest hold still unless moved.
    std::erase_if(fingers_, [](const Finger& f) { return f.phase == TouchPhase::Ended; });
    // Runs after the removal above, which still needs to see the Ended phase set last frame.
    for (auto& f : fingers_) f.phase = TouchPhase::Stationary;
    elapsed_ += dt;

    std::set<int> changed;
    std::set<Key> keysChanged;
    // Feeds every due event, but at most one per key and one per finger each frame.
    while (next_ < script_.events.size() && script_.events[next_].time <= elapsed_) {
        const InputScriptEvent& e = script_.events[next_];
        using K = InputScriptEvent::Kind;
        if (e.kind == K::KeyDown || e.kind == K::KeyUp) {
            // Input keeps one state per key and frame, so a release fed right after its press
            // would hide the press. With events at 0.10 (press) and 0.12 (release) and dt = 0.5,
            // both are due at once: the press goes out now, the release next frame. Breaking, not
            // skipping, also holds back later events, so script order is kept.
            if (keysChanged.count(e.key)) break;
            keysChanged.insert(e.key);
            Input::setKey(e.key, e.kind == K::KeyDown);
        } else {
            // The same rule for fingers: a begin and an end due together take two frames, so both
            // phases are seen.
            if (changed.count(e.finger)) break;
            changed.insert(e.finger);
            auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == e.finger; });
            if (e.kind == K::TouchBegin) {
                fingers_.push_back(Finger{e.finger, toScreen(e.pos), TouchPhase::Began});
            } else if (it != fingers_.end()) {
                if (e.hasPos) it->pos = toScreen(e.pos);
                // An ended finger stays in the list for this frame so that its Ended touch is
                // delivered, and is removed on the next advance.
                it->phase = e.kind == K::TouchMove ? TouchPhase::Moved : TouchPhase::Ended;
            }
        }
        ++next_;
    }

    std::vector<Touch> touches;
    for (const auto& f : fingers_) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.pos;
        t.phase = f.phase;
        touches.push_back(t);
    }
    // Sent even when empty, since Input would otherwise go on repeating the previous touches.
    Input::setTouches(std::move(touches));
}

bool InputScriptPlayer::finished() const {
    if (next_ < script_.events.size()) return false;
    // An ended finger no longer counts as held even though it is still listed. A finger the script
    // never lifts keeps this false after the last event.
    return std::all_of(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.phase == TouchPhase::Ended; });
}

} // namespace kestle
