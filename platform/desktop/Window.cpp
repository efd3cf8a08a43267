/*
 * Opens an SDL window with an OpenGL context, feeds its events to the engine and swaps its
 * buffers. The SDL handles sit in one struct that is filled step by step while opening and emptied
 * by closing, so a failed open can unwind through the same code as a normal shutdown. Opening and
 * resizing both go through the size update, which stores the window and drawable sizes that
 * pointer conversion relies on and passes changes to the engine's screen and the UI root. The
 * caller pumps events, draws and then presents, once per frame.
 */
#include "platform/desktop/Window.h"

#include "platform/desktop/KeyMap.h"
#include "platform/kestle/Application.h"
#include "platform/kestle/Input.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Root.h"

#include <SDL.h>

#include <algorithm>

namespace desktop {

// Each field records one finished step of open(), so close() undoes just the steps that were
// reached.
struct Window::Sdl {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    bool videoInit = false;
};

Window::Window() : sdl_(std::make_unique<Sdl>()) {}

// Defined here because unique_ptr can only delete Sdl where the struct is complete; the header
// only declares it.
Window::~Window() { close(); }

// The tightest of three limits sets one scale for both sides. A 576x1024 design on a 1920x1080
// display gets min(1, 3, 0.949), giving 546x972 after truncation.
void Window::fitToDisplay(int designW, int designH, int displayW, int displayH, int& outW, int& outH) {
    // A tenth of the display is left for the title bar and the desktop's panels.
    double s = std::min({1.0, displayW * 0.9 / designW, displayH * 0.9 / designH});
    if (s <= 0) s = 1;
    outW = std::max(1, static_cast<int>(designW * s));
    outH = std::max(1, static_cast<int>(designH * s));
}

bool Window::open(const WindowOptions& opt) {
    // Opening again first releases the previous window and context, which would otherwise leak.
    close();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("no display: ") + SDL_GetError();
        return false;
    }
    sdl_->videoInit = true;
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    int w = opt.width, h = opt.height;
    // One missing dimension is enough to replace both with the fitted size.
    if (w <= 0 || h <= 0) {
        SDL_Rect usable{0, 0, opt.designWidth, opt.designHeight};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, opt.designWidth, opt.designHeight};
        fitToDisplay(opt.designWidth, opt.designHeight, usable.w, usable.h, w, h);
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= opt.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    sdl_->window = SDL_CreateWindow(opt.title.c_str(), opt.x < 0 ? SDL_WINDOWPOS_CENTERED : opt.x,
                                   opt.y < 0 ? SDL_WINDOWPOS_CENTERED : opt.y, w, h, flags);
    if (!sdl_->window) {
        // The message is copied before close(), whose SDL calls could replace it.
        error_ = std::string("cannot open a window: ") + SDL_GetError();
        close();
        return false;
    }
    sdl_->gl = SDL_GL_CreateContext(sdl_->window);
    if (!sdl_->gl) {
        error_ = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        close();
        return false;
    }
    SDL_GL_MakeCurrent(sdl_->window, sdl_->gl);
    // Pacing is the app's (at the target frame rate), not the display's.
    SDL_GL_SetSwapInterval(0);
    updateSize();
    return true;
}

bool Window::isOpen() const { return sdl_->window != nullptr; }

// Runs in reverse order of creation, and the reset handles make a repeated call do nothing.
void Window::close() {
    if (sdl_->gl) SDL_GL_DeleteContext(sdl_->gl);
    if (sdl_->window) SDL_DestroyWindow(sdl_->window);
    if (sdl_->videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    *sdl_ = Sdl{};
}

void Window::updateSize() {
    SDL_GetWindowSize(sdl_->window, &winW_, &winH_);
    SDL_GL_GetDrawableSize(sdl_->window, &drawW_, &drawH_);
    if (drawW_ <= 0 || drawH_ <= 0) return; // minimised: keep the last size
    // A single resize can raise two SDL events; the second finds equal sizes and skips the UI
    // update.
    if (kestle::Screen::width() != drawW_ || kestle::Screen::height() != drawH_) {
        kestle::Screen::setSize(drawW_, drawH_);
        wexa::Root::inst().onScreenSizeChanged();
    }
}

// With a 500x800 window and a 1000x1600 drawable, point (100, 50) becomes (200, 1500).
glm::vec2 Window::toScreen(int x, int y) const {
    // Window points (top-left origin) to drawable pixels with the origin bottom-left.
    float sx = winW_ > 0 ? static_cast<float>(drawW_) / winW_ : 1.0f;
    float sy = winH_ > 0 ? static_cast<float>(drawH_) / winH_ : 1.0f;
    return {x * sx, drawH_ - y * sy};
}

void Window::pumpEvents() {
    if (!isOpen()) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            kestle::Application::quit();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) kestle::Application::quit();
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) updateSize();
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL numbers buttons from 1 (left, middle, right); the engine 0 primary,
            // 1 secondary, 2 middle.
            int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                  : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
            if (b < 0) break;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            glm::vec2 p = toScreen(e.button.x, e.button.y);
            kestle::Input::setMousePosition(p);
            kestle::Input::setMouseButton(b, down);
            if (b == 0) down ? touch_.down(p) : touch_.up(p);
            break;
        }
        case SDL_MOUSEMOTION: {
            glm::vec2 p = toScreen(e.motion.x, e.motion.y);
            kestle::Input::setMousePosition(p);
            touch_.move(p);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Held keys repeat in SDL; dropping repeats leaves one press and one release.
            if (e.key.repeat) break;
            kestle::Key k = keyFromSdl(e.key.keysym.sym);
            if (k != kestle::Key::None) kestle::Input::setKey(k, e.type == SDL_KEYDOWN);
            break;
        }
        default:
            break;
        }
    }
    // Runs once per pump after the queue is empty, even when no event arrived.
    kestle::Input::setTouches(touch_.frame());
}

void Window::present() {
    if (isOpen()) SDL_GL_SwapWindow(sdl_->window);
}

} // namespace desktop
