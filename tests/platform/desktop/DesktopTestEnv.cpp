// The process settings of the window and sound tests, made before any test runs:
// Mesa's software GL (the virtual display has no GPU), SDL's dummy audio device (no
// sound card needed, nothing audible), and the leak checker's view of third-party
// libraries.
#include <dlfcn.h>
#include <cstdlib>
#include <initializer_list>

namespace {

struct DesktopTestEnv {
    DesktopTestEnv() {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // SDL unloads X11 and the GL libraries when its video closes; what they keep
        // allocated for the process would then show as leaks of an unknown module that
        // no suppression can name. Held here, they stay loaded and named.
        for (const char* lib : {"libGL.so.1", "libGLX_mesa.so.0", "libdbus-1.so.3", "libX11.so.6", "libX11-xcb.so.1",
                                "libXext.so.6", "libXi.so.6", "libXrandr.so.2", "libXcursor.so.1", "libXfixes.so.3",
                                "libXss.so.1", "libXinerama.so.1", "libxkbcommon.so.0", "libEGL.so.1", "libglapi.so.0",
                                "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
            dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    }
};
const DesktopTestEnv kEnv;

} // namespace

// Third-party leaks only: Mesa's drivers, X11, D-Bus and SDL keep allocations for the
// life of the process. Nothing of ours is listed.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libGLX_mesa\n"
           "leak:libGL.so\n"
           "leak:libGLdispatch\n"
           "leak:swrast_dri\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libglapi\n"
           "leak:libX\n"
           "leak:libxcb\n"
           "leak:libdbus\n"
           "leak:libSDL2\n";
}
