// The windowed run: events, one engine frame, the drawing, the swap, and pacing.
//
// With `frames` set it runs that many frames on the fixed clock (1/60 s each, as the
// headless run does), so a screenshot of the last frame is the same every time;
// otherwise it runs in real time at Application::targetFrameRate() until the window
// closes, the game quits or `maxSeconds` pass (0: no limit).
#pragma once
#include <optional>
#include <string>

namespace kestle {
class Engine;
}

namespace desktop {

class Window;
class Renderer;

struct LoopOptions {
    std::optional<int> frames;
    double maxSeconds = 0;
    std::string screenshot; // PNG of the last frame drawn, "" for none
};

// Frames run; -1 when the screenshot could not be written.
int runWindowed(kestle::Engine& engine, Window& window, Renderer& renderer, const LoopOptions& opt);

} // namespace desktop
