/*
 * Repeats one cycle until a limit or a quit request: pump events, step the engine, draw, present.
 * A fixed frame count feeds the engine a constant step and skips the pacing; otherwise the step is
 * the measured time since the last frame and the loop sleeps until the next is due.
 */
#include "platform/desktop/FrameLoop.h"

#include "platform/desktop/Renderer.h"
#include "platform/desktop/Window.h"
#include "platform/kestle/Application.h"
#include "platform/kestle/Engine.h"
#include "platform/kestle/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace desktop {

int runWindowed(kestle::Engine& engine, Window& window, Renderer& renderer, const LoopOptions& opt) {
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    auto last = start;
    auto next = start;
    int frames = 0;
    while (!kestle::Application::quitRequested()) {
        if (opt.frames && frames >= *opt.frames) break;
        window.pumpEvents();
        // Pumping events may itself raise the quit request, and then no further frame is stepped
        // or drawn.
        if (kestle::Application::quitRequested()) break;
        auto now = clock::now();
        float dt = opt.frames ? 1.0f / 60.0f : std::chrono::duration<float>(now - last).count();
        last = now;
        engine.step(dt);
        renderer.draw(window.drawableWidth(), window.drawableHeight());
        ++frames;
        bool lastFixed = opt.frames && frames >= *opt.frames;
        // The pixels are read before present, since the back buffer's contents are undefined after
        // a swap.
        if (lastFixed && !opt.screenshot.empty()) {
            std::vector<std::uint8_t> rgba;
            renderer.readPixels(window.drawableWidth(), window.drawableHeight(), rgba);
            if (!writePng(opt.screenshot, window.drawableWidth(), window.drawableHeight(), rgba)) return -1;
            kestle::Log::info("screenshot: " + opt.screenshot);
        }
        window.present();
        if (opt.frames) continue; // the fixed clock runs as fast as it can
        if (opt.maxSeconds > 0 && std::chrono::duration<double>(clock::now() - start).count() >= opt.maxSeconds) break;
        // Pacing: the next frame is due one period after this one was; a late frame
        // starts the schedule again instead of racing to catch up.
        int fps = kestle::Application::targetFrameRate();
        auto period = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / (fps > 0 ? fps : 60)));
        next += period;
        auto after = clock::now();
        // At 60 fps a frame of 40 ms leaves the due time about 23 ms in the past; it is moved to
        // now, so the sleep returns at once and no backlog builds up.
        if (next < after) next = after;
        std::this_thread::sleep_until(next);
    }
    if (!opt.screenshot.empty() && !opt.frames) kestle::Log::warning("screenshot: needs --frames N; none written");
    return frames;
}

} // namespace desktop
