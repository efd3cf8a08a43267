// DebugGoldFinger: the floating developer entry, a button that follows the pointer
// while it is held and opens the developer panel on a short tap (under 0.2 s). It keeps
// the place and size it has in the package, has no dim mask and no close button.
// Developer builds only.
#pragma once
#include "framework/scene/DebugBase.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Timers.h"

#include <glm/vec3.hpp>

#include <string>

class DebugGoldFinger : public DebugBase {
public:
    static constexpr float TAP_SECONDS = 0.2f;

    DebugGoldFinger() {
        bResetRootNode = false;
        bShowMask = false;
    }
    std::string PANEL_NAME() override { return "DebugGoldFinger"; }
    std::string getSourceName() override { return "ui://debug/DebugGoldFinger"; }
    void getExportNodeNames() override;
    void onLoaded() override;
    void dispose() override;

    // Moves the panel so the grab point stays under the pointer.
    void updatePos(const std::any& param);
    void on_click_buttonOpen();
    bool isDragging() const { return dragTimer_ != 0; }

    float startClickTime = 0;
    glm::vec3 offset{0.0f};
    wexa::Button* buttonOpen = nullptr;

private:
    void stopDrag();
    wexa::Timers::Id dragTimer_ = 0;
};
