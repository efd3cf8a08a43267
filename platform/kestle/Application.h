// Application settings and state: folders, platform, frame rate, focus, quit, and the
// screen. The folders are settings: tests point them at temporary folders.
#pragma once
#include <string>

namespace kestle {

enum class RuntimePlatform { LinuxPlayer, Android, WebGL, Editor };
enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

namespace detail {
// These initial values are also what Application::reset() restores, apart from the folders it
// keeps or derives again.
struct AppState {
    std::string persistentDataPath = "./data";
    std::string assetsPath = "./assets";
    std::string streamingAssetsPath = "./assets/StreamingAssets";
    std::string dataPath = ".";
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    int targetFrameRate = 60;
    bool focused = true;
    bool quitRequested = false;
    std::string version = "1.0.0";
};
struct ScreenState { int width = 1080; int height = 1920; float dpi = 440; };
} // namespace detail

class Application {
public:
    // Returned by reference, so a caller that holds on to it sees later changes; version() returns
    // a copy instead.
    static const std::string& persistentDataPath() { return s_.persistentDataPath; }
    static void setPersistentDataPath(std::string p) { s_.persistentDataPath = std::move(p); }
    // Root of the authored content; "Assets/Game/x" resolves to <assetsPath>/Game/x.
    static const std::string& assetsPath() { return s_.assetsPath; }
    // Leaves streamingAssetsPath as it was. That folder follows the new root only at the next
    // reset(), or when set by its own setter.
    static void setAssetsPath(std::string p) { s_.assetsPath = std::move(p); }
    static const std::string& streamingAssetsPath() { return s_.streamingAssetsPath; }
    static void setStreamingAssetsPath(std::string p) { s_.streamingAssetsPath = std::move(p); }
    static const std::string& dataPath() { return s_.dataPath; }
    static void setDataPath(std::string p) { s_.dataPath = std::move(p); }

    static RuntimePlatform platform() { return s_.platform; }
    static void setPlatform(RuntimePlatform p) { s_.platform = p; }
    static bool isEditor() { return s_.platform == RuntimePlatform::Editor; }

    static int targetFrameRate() { return s_.targetFrameRate; }
    static void setTargetFrameRate(int f) { s_.targetFrameRate = f; }
    static bool isFocused() { return s_.focused; }
    static bool quitRequested() { return s_.quitRequested; }
    // Only raises a flag for others to poll through quitRequested(); of the public methods,
    // reset() alone lowers it again.
    static void quit() { s_.quitRequested = true; }

    static std::string version() { return s_.version; }
    static void setVersion(std::string v) { s_.version = std::move(v); }

    // Turns an address such as "Assets/Game/res/playerHole" into a file path under
    // assetsPath(). Other texts are returned unchanged.
    static std::string resolveAsset(const std::string& address);

    static void reset();

private:
    // Gives Engine direct access to s_, which matters for state without a public setter, such as
    // the focus flag.
    friend class Engine;
    // Being inline, the one shared instance can be defined in the header.
    static inline detail::AppState s_{};
};

class Screen {
public:
    static int width() { return s_.width; }
    static int height() { return s_.height; }
    static float dpi() { return s_.dpi; }
    // Derived from the size alone, so only two of the four values are returned: 1080 x 1920 gives
    // Portrait, 1920 x 1080 gives LandscapeLeft, and a square screen counts as Portrait.
    static ScreenOrientation orientation() { return s_.height >= s_.width ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft; }
    static void setSize(int w, int h) { s_.width = w; s_.height = h; }
    static void setDpi(float d) { s_.dpi = d; }
    static void reset() { s_ = detail::ScreenState{}; }

private:
    static inline detail::ScreenState s_{};
};

} // namespace kestle
