// The immediate-mode GUI pass: once per frame, after the frame's other work and before
// destroyed objects are unlinked, the engine runs the GUI callbacks of every active and
// enabled behaviour that registered one. Inside a callback, GUILayout lays controls out
// from the top-left of the screen downwards (screen pixels, y down) and records them;
// the window back end draws the labels of the last pass over the frame, while a
// headless run only measures them (text sizes estimated as the UI estimates them).
//
//   void FpsGUI::onEnabled() { ImmediateGui::add(*this, [this] { onGUI(); }); }
//   void FpsGUI::onGUI() {
//       GUILayout::Space(100);
//       GUILayout::Label("FPS:60", GUIStyle{30, Color::black()});
//   }
//
// Main thread only.
#pragma once
#include "platform/kestle/Color.h"
#include "platform/kestle/Object.h"

#include <functional>
#include <string>
#include <vector>

namespace kestle {
class Behaviour;
}

namespace kestle::gui {

struct GUIStyle {
    int fontSize = 14;
    Color textColor = Color::black();
};

// A label of the last pass: its text and its rectangle in screen pixels (y down).
struct GuiLabel {
    std::string text;
    float x = 0, y = 0, width = 0, height = 0;
    int fontSize = 14;
    Color color;
};

class ImmediateGui {
public:
    using Callback = std::function<void()>;
    // Registers (or replaces) the GUI callback of `owner`; it runs while `owner` is
    // active and enabled, and is dropped once `owner` is gone.
    static void add(Behaviour& owner, Callback fn);
    static void remove(const Behaviour& owner);
    // One pass (the engine runs it every frame).
    static void runPass();
    static const std::vector<GuiLabel>& labels() { return labels_; }
    // Passes run so far, for tests.
    static int passCount() { return passes_; }
    static void reset();

private:
    friend class GUILayout;
    struct Entry {
        Handle<Behaviour> owner;
        Callback fn;
    };
    static inline std::vector<Entry> entries_;
    static inline std::vector<GuiLabel> labels_;
    static inline bool inPass_ = false;
    static inline float cursorY_ = 0;
    static inline int passes_ = 0;
};

// Automatic layout inside a GUI callback: a vertical column from the top-left.
class GUILayout {
public:
    static void Space(float pixels);
    static void Label(const std::string& text, const GUIStyle& style);
};

} // namespace kestle::gui
