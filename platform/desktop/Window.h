// The desktop window: an SDL2 window with an OpenGL 3.3 core context, sized to the
// portrait design size scaled to fit the screen and resizable. pumpEvents() turns
// SDL events into engine input (mouse button 0 as the first touch, keys into
// kestle::Input), keeps kestle::Screen and the UI root's scaling at the drawable size,
// and asks the application to quit when the window is closed.
//
//   desktop::Window win;
//   if (!win.open({})) ... fall back to headless ...
//   while (!kestle::Application::quitRequested()) { win.pumpEvents(); engine.step(dt); draw; win.present(); }
#pragma once
#include "platform/desktop/PointerTouch.h"

#include <memory>
#include <string>

namespace desktop {

struct WindowOptions {
    std::string title = "Hole";
    int designWidth = 576;
    int designHeight = 1024;
    // Window size in screen points; 0 scales the design size to fit the display.
    int width = 0;
    int height = 0;
    // Top-left corner on the desktop; -1 centres the window.
    int x = -1;
    int y = -1;
    bool hidden = false;
};

class Window {
public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window and its GL context; false with error() set when there is no
    // display or no GL 3.3 core.
    bool open(const WindowOptions& opt);
    bool isOpen() const;
    const std::string& error() const { return error_; }

    // Handles every pending event and hands the frame's touches to kestle::Input.
    void pumpEvents();
    // Shows the drawn frame.
    void present();
    void close();

    // Drawable size in pixels (what is drawn and what kestle::Screen reports).
    int drawableWidth() const { return drawW_; }
    int drawableHeight() const { return drawH_; }

    // The width and height that fit the design size on a display of the given usable
    // size, keeping its aspect and leaving a margin; never larger than the design size.
    static void fitToDisplay(int designW, int designH, int displayW, int displayH, int& outW, int& outH);

private:
    struct Sdl;
    std::unique_ptr<Sdl> sdl_;
    std::string error_;
    PointerTouch touch_;
    int drawW_ = 0, drawH_ = 0;
    int winW_ = 0, winH_ = 0;
    void updateSize();
    glm::vec2 toScreen(int x, int y) const;
};

} // namespace desktop
