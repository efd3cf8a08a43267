// What the app's window tests share: the holegame executable run in the desktop window
// (under the virtual display the test started), and the authored colours and places the
// screenshots are checked against (the "pgame" package's nodes, the hole's materials).
#pragma once
#include "platform/kestle/Json.h"
#include "tests/platform/desktop/VirtualDisplay.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Screenshot.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// The source tree, where the authored content is read from (set by the build).
#ifndef HOLE_SOURCE_DIR
#define HOLE_SOURCE_DIR "."
#endif

namespace hole::test {

constexpr float kDesignW = 576, kDesignH = 1024;

// Runs `holegame --window --data <work>/<name> <args>` with its output in
// <work>/<name>.log; the data folder starts empty unless `keepData` (a save an earlier
// run left there). The exit code, the log in `log`.
// Under the leak checker the app gets the same third-party suppressions as the test,
// with the leak check itself off (see the .cpp).
int runAppInWindow(const std::filesystem::path& work, const std::string& name, const std::string& args,
                   std::string& log, bool keepData = false);

// A test of the app in the window: the virtual display (480 x 480) runs for the test, which
// is skipped where none can start.
class AppWindowTest : public EngineTest {
protected:
    VirtualDisplay display;

    void SetUp() override {
        EngineTest::SetUp();
        if (!display.start(480, 480)) GTEST_SKIP() << display.error();
    }
};

// Plays assets/input/<script> in the window (seed 1) for `frames` frames and keeps the
// last one as <work>/<name>.png, whose path goes to `shot`; as runAppInWindow otherwise.
int playScriptInWindow(const std::filesystem::path& work, const std::string& name, const std::string& script,
                       int frames, std::string& shot, std::string& log);

// Writes a one-finger tap script: a tap at each time (s) and design point.
void writeTaps(const std::filesystem::path& file, const std::vector<std::pair<float, std::pair<int, int>>>& taps);

kestle::Json readJsonFile(const std::string& path);

// "#rrggbb" or "#rrggbbaa"; the alpha is dropped.
Rgb parseColour(const std::string& s);

// The fill colour of `child` (a graph) of `item` in a UI package document; a test
// failure and black when the package has no such node.
Rgb packageColour(const kestle::Json& package, const std::string& item, const std::string& child);

// A rectangle in design units with the colour its item's background graph fills it with.
struct AuthoredNode {
    std::string name;
    float x = 0, y = 0, w = 0, h = 0;
    Rgb colour;
    bool found = false;
};

// A child of the "PanelGame" item made from another item of the package ("src"), whose
// first child is its background graph ("bg").
AuthoredNode panelNode(const kestle::Json& package, const std::string& name);

// The share of pixels of a design rectangle (inset by 3 pixels, clear of antialiased
// edges) within `tol` of the colour.
double share(const Shot& s, float x, float y, float w, float h, Rgb colour, int tol);

// The colours of the hole's rim and cover, from the base stage's template.
std::vector<Rgb> holeColours();

// Pixels within `tol` of any of `colours` in the part of the picture from (x0, y0) to
// (x1, y1), given as shares of its width and height.
int countColours(const Shot& s, const std::vector<Rgb>& colours, int tol, float x0, float y0, float x1, float y1);

} // namespace hole::test
