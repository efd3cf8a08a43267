// Frame time, read by game code as a static facade. The engine writes it each frame.
#pragma once

namespace kestle {

namespace detail {
struct TimeState {
    float deltaTime = 0, unscaledDeltaTime = 0, time = 0, unscaledTime = 0, realtime = 0;
    int frameCount = 0;
    float fixedDeltaTime = 0.02f, timeScale = 1.0f;
};
} // namespace detail

class Time {
public:
    static float deltaTime() { return s_.deltaTime; }
    static float unscaledDeltaTime() { return s_.unscaledDeltaTime; }
    static float time() { return s_.time; }
    static float unscaledTime() { return s_.unscaledTime; }
    static float realtimeSinceStartup() { return s_.realtime; }
    static int frameCount() { return s_.frameCount; }
    static float fixedDeltaTime() { return s_.fixedDeltaTime; }
    static float timeScale() { return s_.timeScale; }
    static void setTimeScale(float s) { s_.timeScale = s < 0 ? 0 : s; }
    static void setFixedDeltaTime(float s) { s_.fixedDeltaTime = s > 0 ? s : s_.fixedDeltaTime; }

private:
    friend class Engine;
    static inline detail::TimeState s_{};
};

} // namespace kestle
