// Base of every SDK window: one registered overlay canvas (canvasObject), visible and
// blocking the game's UI input from construction until hidden or destroyed.
//
// The wrapper refers to its canvas by handle, so it may be dropped while the window
// stays on screen; Destroy (or a dialog's button) removes the canvas.
#pragma once
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Object.h"

#include <string>

namespace QKSDK::UI {

class QKUiFragment {
public:
    QKUiFragment() : QKUiFragment("QKUiFragment") {}
    explicit QKUiFragment(const std::string& name);
    QKUiFragment(const QKUiFragment&) = delete;
    QKUiFragment& operator=(const QKUiFragment&) = delete;
    virtual ~QKUiFragment() = default;

    // Null once destroyed.
    kestle::GameObject* canvasObject() const { return canvasObject_.get(); }
    void SetVisible(bool visible);
    bool isVisible() const;
    // Unregisters the canvas and destroys it with its children; a second call does nothing.
    void Destroy();
    // Same, for a canvas known only by handle (a dialog button's action).
    static void DestroyCanvas(const kestle::Handle<kestle::GameObject>& canvas);

    // Every rectangle below `object` (itself included) scaled to the real screen, every
    // text given the system font.
    static void optimizeUI(kestle::GameObject* object);
    // Every text below `object` given the system font and a scaled font size.
    static void optimizeText(kestle::GameObject* object);

protected:
    kestle::Handle<kestle::GameObject> canvasObject_;
};

} // namespace QKSDK::UI
