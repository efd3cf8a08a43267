// The SDK's UI registry: the design size, the canvases of SDK windows, the game-input
// gate, the theme colours and the view factories.
//
// Every SDK window is one full-screen overlay canvas scaled from a design screen whose
// short edge is 1080 units (W x H below: 1080 x D_LONG_EDGE_WIDTH in portrait, the other
// way round in landscape). Registered canvases stack just under 29999, newest on top.
// While any registered canvas is active, or any QKDialog holds it, the game's own UI
// input is off. The gate is counted: one window closing never switches input back on
// while another is still shown.
//
// The registry follows the live engine: the first use under a new engine starts from
// the start state (design size recomputed, no canvases, no holds), so a finished run
// leaves nothing behind.
#pragma once
#include "platform/kestle/Color.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Object.h"
#include "platform/kestle/ui/Graphic.h"
#include "platform/tween/EngineLink.h"
#include "qksdk/UI/View/QKButton.h"
#include "qksdk/UI/View/QKSprite.h"
#include "qksdk/UI/View/QKViewGroup.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QKSDK::UI {

class QKUiManager {
public:
    static inline const std::string TAG = "QKUiManager";
    static constexpr int32_t CANVAS_SORT_ORDER_BASE = 29999;
    static constexpr int32_t D_SHORT_EDGE_WIDTH = 1080;
    static inline int32_t D_LONG_EDGE_WIDTH = 0; // set by Init

    // 683636 is 0x0A6E74.
    static constexpr int32_t COMMON_THEME_COLOR_HEX = 683636;
    static constexpr kestle::Color COMMON_THEME_COLOR_BUTTON_GREEN_RGBA{9 / 255.0f, 110 / 255.0f, 115 / 255.0f, 1};
    static constexpr kestle::Color COMMON_THEME_COLOR_BACKGROUD_TRANSLUCENT_RGBA{0.1f, 0.1f, 0.1f, 0.6f};

    // Computes the long edge from the screen and logs the screen and design sizes.
    static void Init();
    // Init once, before the first canvas or design-sized panel.
    static void EnsureInit();
    // Design width and height for the current orientation.
    static int32_t DesignWidth();
    static int32_t DesignHeight();

    // A new overlay canvas object scaled from the design screen (or `reference`), with
    // a child "EventSystem".
    static kestle::GameObject* CreateCanvas(const std::string& name);
    static kestle::GameObject* CreateCanvas(const std::string& name, glm::vec2 referenceResolution);

    // Absent objects, objects without a canvas and canvases already listed are ignored.
    static void registerGameObjectWithCanvas(kestle::GameObject* object);
    static void unregisterGameObjectWithCanvas(kestle::GameObject* object);
    static void OnObjectStatusChange();
    static void updateCanvasSortOrder();
    static void updateGameEvent();
    // The registered canvas objects still alive, oldest first.
    static std::vector<kestle::GameObject*> canvasObjectList();

    // Holds of the input gate by windows that are not registered canvases (QKDialog).
    static void holdGameInput();
    static void releaseGameInput();
    static bool isGameInputBlocked() { return gateClosed_; }

    // View factories.
    static std::shared_ptr<View::QKViewGroup> CreatePanel(float width, float height);
    static std::shared_ptr<View::QKViewGroup> CreateFullScreenPanel(const std::string& name);
    static std::shared_ptr<View::QKButton> CreateButton(const std::string& text, float width, float height,
                                                        kestle::Color color,
                                                        std::shared_ptr<kestle::ui::Sprite> sprite = nullptr);
    static std::shared_ptr<View::QKSprite> CreateSprite(float width, float height,
                                                        std::shared_ptr<kestle::ui::Sprite> sprite);

    // Back to the start state (tests).
    static void Reset();

private:
    // Drops the state of a finished engine run.
    static void followEngine();
    static inline bool initDone_ = false;
    static inline bool gateClosed_ = false;
    static inline int holds_ = 0;
    static inline std::vector<kestle::Handle<kestle::GameObject>> canvases_;
    static inline tween::EngineLink engine_;
};

} // namespace QKSDK::UI
