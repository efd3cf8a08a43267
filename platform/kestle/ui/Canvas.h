// Canvases: the roots of canvas-UI trees, drawn over the 3D scene.
//
// A Canvas on an object with no canvas above it is a root canvas. In screen-space
// overlay mode its rectangle is the screen divided by its scale factor, centred on the
// screen; the canvas scaler on the same object decides the scale factor. Root canvases
// are drawn, and hit by the pointer, in order of sortingOrder (higher on top; among
// equal orders the later in the scene). Inside a canvas, later objects in the
// hierarchy are on top of earlier ones.
//
// Layout is computed on demand: Canvas::forceUpdateCanvases() runs the layout groups
// and content-size fitters of every canvas; the event system calls it before routing
// pointer input, and every canvas also updates itself after each frame.
#pragma once
#include "platform/kestle/Component.h"

#include <glm/glm.hpp>

#include <vector>

namespace kestle::ui {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Behaviour {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;

    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // The scaler's factor when the object has an enabled scaler, else 1.
    float scaleFactor() const;
    // The root canvas's size in canvas units.
    glm::vec2 canvasSize() const;

    // Root canvases of every loaded scene that are active and enabled, top-most first.
    static std::vector<Canvas*> rootCanvasesTopFirst();
    static void forceUpdateCanvases();
    // Runs the layout of this canvas's tree.
    void updateLayout();

    void onAfterFrame() override;
};

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class CanvasScaler : public Behaviour {
public:
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;                      // ConstantPixelSize
    glm::vec2 referenceResolution{800.0f, 600.0f}; // ScaleWithScreenSize
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f; // 0: the width alone decides, 1: the height
    float referencePixelsPerUnit = 100.0f;
    float defaultSpriteDPI = 96.0f;   // ConstantPhysicalSize
    float fallbackScreenDPI = 96.0f;

    // The scale factor for the current screen.
    float computeScaleFactor() const;
};

// Marks a canvas whose graphics the pointer can hit.
class GraphicRaycaster : public Behaviour {
public:
    bool ignoreReversedGraphics = true;
};

// Marks an object drawn by its canvas (kept for the toolkit's object shape).
class CanvasRenderer : public Component {};

// Lets a subtree stop blocking the pointer or stop being interactable.
class CanvasGroup : public Behaviour {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

} // namespace kestle::ui
