/*
 * Counts frames and draws the resulting rate as text. Drawing is registered only between onEnabled
 * and onDisabled, and it meets the counting just in the static value, so the label shows the last
 * finished window.
 */
#include "devtools/FpsGUI.h"

#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/Time.h"
#include "platform/kestle/gui/ImmediateGui.h"

#include <cmath>

void FpsGUI::onCreated() { _time = kestle::Time::time(); }

void FpsGUI::onEnabled() { kestle::gui::ImmediateGui::add(*this, [this] { onGUI(); }); }

void FpsGUI::onDisabled() { kestle::gui::ImmediateGui::remove(*this); }

void FpsGUI::onGUI() {
    using namespace kestle::gui;
    GUILayout::Space(static_cast<float>(offsetSpace));
    GUILayout::Label(label(), GUIStyle{FONT_SIZE, kestle::Color{0, 0, 0, 1}});
}

int FpsGUI::framesPerSecond(float frames, float elapsed) {
    // nearbyint rounds in the default mode, to nearest with ties to even.
    return static_cast<int>(std::nearbyint(frames / elapsed));
}

void FpsGUI::onFrame() {
    _loop += 1;
    const float now = kestle::Time::time();
    const float elapsed = now - _time;
    // Returning early keeps the divisor at 0.5 or more; 31 frames in 0.5 s give 62.
    if (elapsed < 0.5f) return;
    value = framesPerSecond(_loop, elapsed);
    _loop = 0;
    _time = now;
}

KESTLE_COMPONENT(FpsGUI) { c.field("offsetSpace", &FpsGUI::offsetSpace); }
