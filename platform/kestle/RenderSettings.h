// Scene-wide lighting data for a back end: ambient colours and intensities, fog.
#pragma once
#include "platform/kestle/Color.h"

namespace kestle {

// Keeps one program-wide set of ambient, reflection and fog values, read and changed through
// static calls. The setters store what they are given without clamping or deriving other fields,
// so changing the ambient mode leaves the colours as they were. Colours are returned by value, so
// an edited colour takes effect only when passed back through a setter.
enum class AmbientMode { Skybox, Trilight, Flat };

namespace detail {
// These initialisers serve both as the start-up values and as what reset() restores, so a setting
// added here needs its default beside it.
struct RenderSettingsState {
    AmbientMode ambientMode = AmbientMode::Skybox;
    Color ambientLight{0.212f, 0.227f, 0.259f, 1};
    Color ambientSkyColor{0.212f, 0.227f, 0.259f, 1};
    Color ambientEquatorColor{0.114f, 0.125f, 0.133f, 1};
    Color ambientGroundColor{0.047f, 0.043f, 0.035f, 1};
    float ambientIntensity = 1.0f;
    float reflectionIntensity = 1.0f;
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogDensity = 0.01f;
};
} // namespace detail

class RenderSettings {
public:
    static AmbientMode ambientMode() { return s_.ambientMode; }
    static void setAmbientMode(AmbientMode m) { s_.ambientMode = m; }
    // The flat ambient colour (also the sky colour in flat mode).
    static Color ambientLight() { return s_.ambientLight; }
    static void setAmbientLight(Color c) { s_.ambientLight = c; }
    static Color ambientSkyColor() { return s_.ambientSkyColor; }
    static void setAmbientSkyColor(Color c) { s_.ambientSkyColor = c; }
    static Color ambientEquatorColor() { return s_.ambientEquatorColor; }
    static void setAmbientEquatorColor(Color c) { s_.ambientEquatorColor = c; }
    static Color ambientGroundColor() { return s_.ambientGroundColor; }
    static void setAmbientGroundColor(Color c) { s_.ambientGroundColor = c; }
    static float ambientIntensity() { return s_.ambientIntensity; }
    static void setAmbientIntensity(float v) { s_.ambientIntensity = v; }
    static float reflectionIntensity() { return s_.reflectionIntensity; }
    static void setReflectionIntensity(float v) { s_.reflectionIntensity = v; }
    static bool fog() { return s_.fog; }
    static void setFog(bool on) { s_.fog = on; }
    static Color fogColor() { return s_.fogColor; }
    static void setFogColor(Color c) { s_.fogColor = c; }
    static float fogDensity() { return s_.fogDensity; }
    static void setFogDensity(float v) { s_.fogDensity = v; }
    // Assigns a whole fresh state, so no field can keep a value from earlier use.
    static void reset() { s_ = detail::RenderSettingsState{}; }

private:
    // Inline, so every source file that includes this header shares the same object without a
    // separate definition.
    static inline detail::RenderSettingsState s_{};
};

} // namespace kestle
