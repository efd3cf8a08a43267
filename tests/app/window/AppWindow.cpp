/*
 * Runs the built game as a child process through a shell command line and turns its screenshots
 * into numbers a test can compare. Expected colours and rectangles are looked up by name in the
 * authored JSON, and the pixel counters then measure how much of a picture matches them. Apart
 * from the files written under the work folder no state is kept between calls, so a test runs the
 * game first, reads the screenshot and then measures it.
 */
#include "tests/app/window/AppWindow.h"

#include "tests/support/GameRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

// DesktopTestEnv.cpp: the leak checker's suppressions of third-party libraries.
extern "C" const char* __lsan_default_suppressions();

namespace hole::test {

namespace fs = std::filesystem;
using kestle::Json;

// `args` goes into the shell command as it stands, so callers quote the paths inside it.
int runAppInWindow(const fs::path& work, const std::string& name, const std::string& args, std::string& log,
                   bool keepData) {
    const fs::path data = work / name;
    if (!keepData) fs::remove_all(data);
    fs::create_directories(data);
    const fs::path supp = work / (name + ".lsan.supp");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // child starts.
    std::ofstream(supp) << __lsan_default_suppressions();
    // The leak check stays off in the child: the GL driver it loads is unloaded before
    // the check runs, so its allocations show up with frames no suppression can name.
    // Leaks of the game's own code are checked by the in-process tests.
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 LSAN_OPTIONS=suppressions=" + quoted(supp) +
                            " " + quoted(HOLEGAME_EXE) + " --window --data " + quoted(data) + " " + args;
    return runCommand(cmd, work / (name + ".log"), log);
}

// Exceptions are off: malformed text gives a discarded value, so callers test is_object() before
// using the result.
Json readJsonFile(const std::string& path) { return Json::parse(readFile(path), nullptr, false); }

// "#ff8000" gives 255, 128, 0. Text that is too short or lacks the '#' gives a default Rgb without
// a test failure.
Rgb parseColour(const std::string& s) {
    Rgb c;
    if (s.size() < 7 || s[0] != '#') return c;
    c.r = std::stoi(s.substr(1, 2), nullptr, 16);
    c.g = std::stoi(s.substr(3, 2), nullptr, 16);
    c.b = std::stoi(s.substr(5, 2), nullptr, 16);
    return c;
}

Rgb packageColour(const Json& package, const std::string& item, const std::string& child) {
    if (package.is_object() && package.contains("items"))
        for (const auto& it : package["items"])
            if (it.value("name", "") == item && it.contains("children"))
                for (const auto& c : it["children"])
                    if (c.value("name", "") == child) return parseColour(c.value("fillColor", ""));
    ADD_FAILURE() << item << "/" << child << " not in the package";
    return Rgb{};
}

namespace {

// The entry called `name` of the array `parent[list]`, or null.
const Json* byName(const Json* parent, const char* list, const std::string& name) {
    // Accepting null lets lookups be chained: a missing outer entry comes out as null at the end.
    if (!parent || !parent->is_object()) return nullptr;
    auto it = parent->find(list);
    if (it == parent->end() || !it->is_array()) return nullptr;
    for (const auto& n : *it)
        if (n.is_object() && n.value("name", "") == name) return &n;
    return nullptr;
}

} // namespace

AuthoredNode panelNode(const Json& package, const std::string& name) {
    AuthoredNode out;
    out.name = name;
    const Json* node = byName(byName(&package, "items", "PanelGame"), "children", name);
    if (!node) return out;
    std::string src = node->value("src", "");
    // Only the part after the last slash names the item: "a/b" becomes "b".
    if (auto slash = src.rfind('/'); slash != std::string::npos) src = src.substr(slash + 1);
    const Json* bg = byName(byName(&package, "items", src), "children", "bg");
    if (!bg) return out;
    // The background's position is relative to its own item, so the node's offset is added: a node
    // at 100 with its background at 8 starts at 108.
    out.x = node->value("x", 0.0f) + bg->value("x", 0.0f);
    out.y = node->value("y", 0.0f) + bg->value("y", 0.0f);
    out.w = bg->value("width", 0.0f);
    out.h = bg->value("height", 0.0f);
    out.colour = parseColour(bg->value("fillColor", ""));
    out.found = out.w > 0 && out.h > 0;
    return out;
}

double share(const Shot& s, float x, float y, float w, float h, Rgb colour, int tol) {
    // On a 288 x 512 shot the scale is 0.5: x = 56, w = 60 covers columns 31 up to but not
    // including 55.
    const float sx = s.w / kDesignW, sy = s.h / kDesignH;
    const int x0 = std::max(0, int(x * sx) + 3), x1 = std::min(s.w, int((x + w) * sx) - 3);
    const int y0 = std::max(0, int(y * sy) + 3), y1 = std::min(s.h, int((y + h) * sy) - 3);
    int all = 0, hit = 0;
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px, ++all)
            if (near(s.at(px, py), colour, tol)) ++hit;
    // A rectangle with no pixels left gives 0, which fails a "greater than" check but passes a
    // "less than" one.
    return all ? double(hit) / all : 0;
}

std::vector<Rgb> holeColours() {
    std::vector<Rgb> out;
    const Json stage = readJsonFile(HOLE_SOURCE_DIR "/assets/Game/res/stage/stage01.json");
    const Json* hole = byName(&stage, "children", "hole");
    for (const char* part : {"rim", "cover"})
        if (const Json* p = byName(hole, "children", part))
            for (const auto& c : p->value("components", Json::array()))
                if (c.is_object() && c.value("type", "") == "MeshRenderer")
                    out.push_back(parseColour(c.value(Json::json_pointer("/fields/materials/0/color"), "")));
    return out;
}

int countColours(const Shot& s, const std::vector<Rgb>& colours, int tol, float x0, float y0, float x1, float y1) {
    int n = 0;
    for (int y = int(s.h * y0); y < int(s.h * y1); ++y)
        for (int x = int(s.w * x0); x < int(s.w * x1); ++x)
            for (Rgb c : colours)
                if (near(s.at(x, y), c, tol)) {
                    ++n;
                    // A pixel near several of the colours counts once.
                    break;
                }
    return n;
}

void writeTaps(const std::filesystem::path& file, const std::vector<std::pair<float, std::pair<int, int>>>& taps) {
    std::ofstream out(file);
    out << "{\"design\": [576, 1024], \"events\": [";
    const char* sep = "";
    // Each tap becomes a begin and an end 0.1 s later on the same finger, so taps need to be in
    // time order and more than 0.1 s apart to stay separate.
    for (const auto& [t, p] : taps) {
        out << sep << "{\"t\": " << t << ", \"touch\": \"begin\", \"id\": 0, \"pos\": [" << p.first << ", " << p.second
            << "]}, {\"t\": " << t + 0.1f << ", \"touch\": \"end\", \"id\": 0}";
        sep = ", ";
    }
    out << "]}";
}

int playScriptInWindow(const std::filesystem::path& work, const std::string& name, const std::string& script,
                       int frames, std::string& shot, std::string& log) {
    // Set before the run, so the path is filled in even when the game fails.
    shot = (work / (name + ".png")).string();
    const std::string input = hole::test::quoted(std::filesystem::path(HOLE_SOURCE_DIR "/assets/input") / script);
    const std::string args = "--seed 1 --frames " + std::to_string(frames) + " --input " + input +
                             " --screenshot " + hole::test::quoted(shot);
    return runAppInWindow(work, name, args, log);
}

} // namespace hole::test
