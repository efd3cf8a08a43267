// UI helpers: the stage centre, one callback for a node's whole touch life, the hit
// test of a stage point against a node, polyline points for curved paths, world points
// to UI screen points, and painting a node into a texture.
#pragma once
#include "platform/wexa/Node.h"
#include "platform/wexa/Tween.h"

#include <functional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace kestle {
class Behaviour;
class Camera;
} // namespace kestle

struct QKTouchEventContext {
    bool bBegin = false, bMove = false, bCancel = false, bEnd = false, bClick = false;
    glm::vec2 curPos{0, 0};
    glm::vec2 startPos{0, 0};
    bool bTouch = false;
};
using QKTouchCallback = std::function<void(QKTouchEventContext&)>;
using QKCheckFunFunction = std::function<bool()>;

class ToolsUI {
public:
    static glm::vec2 stageCenter();
    static glm::vec2 getOffsetCenter(float offsetX, float offsetY) { return stageCenter() + glm::vec2{offsetX, offsetY}; }
    // Replaces the node's click and touch listeners with one callback.
    static void registerTouch(wexa::Node* node, QKTouchCallback callback);
    static bool isContainGPosWexa(const wexa::Node* node, float gx, float gy);
    static glm::vec3 lerpPath(const std::vector<glm::vec3>& points, float t);
    // A curved path from `from` to `to` through a control point drawn at random on a
    // circle of radius distance x radiusRate, sampled into pathCount points; the tween
    // runs 0 to 1 over the duration and the setter gets the point along the path.
    static wexa::Tween::FloatTween createBezier(float duration, glm::vec3 from, glm::vec3 to,
                                                std::function<void(glm::vec3)> setter, float radiusRate, int pathCount);
    static wexa::Tween::FloatTween createBezier(std::function<void(glm::vec3)> setter, int pathCount, float duration,
                                                glm::vec3 from, glm::vec3 control, glm::vec3 to);

    // The camera's screen point with y counted from the top (screen height - y), z kept;
    // (0, 0, 0) without a camera.
    static glm::vec3 worldToUIScreenPoint(const kestle::Camera* camera, glm::vec3 world);

    using TextureCallback = std::function<void(wexa::TexturePtr)>;
    // Paints the node off screen at `scale` on the app's main behaviour: one frame later
    // the callback gets a new texture of the painted size. Null at once when there is no
    // main behaviour, and null later when the node is gone by then.
    static void drawToTexture(wexa::Node* node, float scale, TextureCallback callback);
    // The app's main behaviour: the first behaviour on the object "Main", or null.
    static kestle::Behaviour* mainBehaviour();
};
