// The stage root: the top component, scaled from design units to screen pixels, and
// the headless pointer input that hit-tests the node tree and sends touch, click and
// roll events.
//
// Stage positions are screen pixels (y downwards); the root's own units are design
// units: with a design size of 576 x 1024 matched by width or height, a 1080 x 1920
// screen gives a scale of 1.875 and a root of 576 x 1024.
//
// Root::inst() follows the live engine: a new engine gets a fresh root (and the loaded
// packages are dropped), so every run starts from an empty stage.
#pragma once
#include "platform/wexa/Component.h"

#include <memory>
#include <vector>

namespace wexa {

enum class ScreenMatchMode { MatchWidthOrHeight, MatchWidth, MatchHeight };

class Root : public Component {
public:
    static Root& inst();
    static std::shared_ptr<Root> instPtr();
    // A fresh root now (what a new engine does by itself).
    static void reset();

    void setContentScaleFactor(int designWidth, int designHeight,
                               ScreenMatchMode mode = ScreenMatchMode::MatchWidthOrHeight);
    float contentScaleFactor() const { return scaleX(); }
    // Re-reads the screen size (kestle::Screen) and resizes the root.
    void onScreenSizeChanged();

    // While blocked, no pointer event reaches any node.
    void setInputBlocked(bool blocked);
    bool inputBlocked() const { return blocked_; }

    // The topmost node under a stage position that takes input, or null.
    Node* hitTest(glm::vec2 stagePos);

    void pointerDown(glm::vec2 stagePos, int touchId = 0);
    void pointerMove(glm::vec2 stagePos, int touchId = 0);
    void pointerUp(glm::vec2 stagePos, int touchId = 0);
    glm::vec2 pointerPosition() const { return lastPos_; }
    bool isTouching(int touchId = 0) const;
    // The node the current (or last) touch began on.
    Node* touchTarget(int touchId = 0) const;

    // Feeds the engine's input (touches, else the primary mouse button and the pointer)
    // into the pointer calls above. Runs once per frame by itself, right after the engine
    // latches the frame's input (before onBegin and onFrame); the engine's input origin is
    // bottom-left, the stage's top-left.
    void pollEngineInput();

private:
    struct Touch {
        int id = 0;
        bool down = false;
        glm::vec2 pos{0, 0};
        std::weak_ptr<kestle::Object> begin;
        std::vector<std::weak_ptr<kestle::Object>> captured;
    };
    Touch& touch(int id);
    void updateHover(Node* target, glm::vec2 pos);
    // Runs ctx from `from` up the parent chain; with `t`, records capture requests.
    void bubbleFrom(Node* from, EventContext& ctx, Touch* t, std::vector<Node*>* reached = nullptr);
    void deliver(Node& n, EventContext& ctx);

    int designW_ = 0, designH_ = 0;
    ScreenMatchMode mode_ = ScreenMatchMode::MatchWidthOrHeight;
    bool blocked_ = false;
    std::vector<Touch> touches_;
    std::vector<std::weak_ptr<kestle::Object>> hover_;
    glm::vec2 lastPos_{0, 0};
    glm::vec2 polledMouse_{-1, -1};
    bool polledDown_ = false;
};

} // namespace wexa
