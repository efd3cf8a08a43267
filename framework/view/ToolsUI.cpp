/*
 * Provides UI code with touch callbacks, curve tweens, screen coordinates and node painting.
 * registerTouch turns four engine events into one callback with a shared context. The curve
 * functions sample a path once and let a tween walk along it through lerpPath. drawToTexture needs
 * more than one frame, so it runs as a routine on the behaviour of the "Main" object.
 */
#include "framework/view/ToolsUI.h"

#include "framework/utils/BezierUtil.h"
#include "platform/kestle/Application.h"
#include "platform/kestle/Camera.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Random.h"
#include "platform/kestle/Routine.h"
#include "platform/wexa/Root.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

glm::vec2 ToolsUI::stageCenter() {
    auto& r = wexa::Root::inst();
    return {r.width() * 0.5f, r.height() * 0.5f};
}

void ToolsUI::registerTouch(wexa::Node* node, QKTouchCallback callback) {
    if (!node || node->isDisposed()) return;
    using wexa::EventType;
    // Clears every listener for these four events, whoever added it, so registering again replaces
    // the earlier callback.
    for (auto t : {EventType::Click, EventType::TouchBegin, EventType::TouchMove, EventType::TouchEnd})
        node->clearListeners(t);
    // One context serves all four listeners, so the startPos stored at touch begin is still there
    // for moves and the end. Most flags are raised only around a single callback, while bTouch
    // stays set from begin to end.
    auto ctx = std::make_shared<QKTouchEventContext>();
    auto cb = std::make_shared<QKTouchCallback>(std::move(callback));
    node->on(EventType::Click, [ctx, cb](wexa::EventContext& e) {
        if (!e.sender || e.sender->isDisposed()) return;
        ctx->bClick = true;
        ctx->curPos = e.position;
        (*cb)(*ctx);
        ctx->bClick = false;
    });
    node->on(EventType::TouchBegin, [ctx, cb](wexa::EventContext& e) {
        if (!e.sender || e.sender->isDisposed()) return;
        ctx->bBegin = ctx->bTouch = true;
        ctx->curPos = ctx->startPos = e.position;
        // Capturing keeps the touch with this node after the finger leaves it, which lets the end
        // handler see a release outside.
        e.captureTouch();
        (*cb)(*ctx);
        ctx->bBegin = false;
    });
    node->on(EventType::TouchMove, [ctx, cb](wexa::EventContext& e) {
        if (!e.sender || e.sender->isDisposed()) return;
        ctx->bMove = true;
        ctx->curPos = e.position;
        (*cb)(*ctx);
        ctx->bMove = false;
    });
    node->on(EventType::TouchEnd, [ctx, cb](wexa::EventContext& e) {
        if (!e.sender || e.sender->isDisposed()) return;
        ctx->curPos = e.position;
        // A release inside the node sets bEnd, one outside sets bCancel, so the callback sees
        // exactly one of them.
        if (isContainGPosWexa(e.sender, e.position.x, e.position.y)) ctx->bEnd = true;
        else ctx->bCancel = true;
        (*cb)(*ctx);
        // bTouch is cleared after the callback, which therefore still sees it set during the end
        // or cancel.
        ctx->bEnd = ctx->bCancel = ctx->bTouch = false;
    });
}

bool ToolsUI::isContainGPosWexa(const wexa::Node* node, float gx, float gy) {
    // The node's local (0, 0) is its top-left corner here, so the point is taken into
    // the node's own space (scale and rotation included) and tested against its size.
    if (!node || node->isDisposed()) return false;
    return node->containsLocal(node->globalToLocal({gx, gy}));
}

// Each segment takes an equal share of t, whatever its length. With 5 points and t = 0.6, h is
// 2.4, so the result lies 0.4 of the way from point 2 to point 3.
glm::vec3 ToolsUI::lerpPath(const std::vector<glm::vec3>& points, float t) {
    if (points.empty()) return {0, 0, 0};
    t = std::clamp(t, 0.0f, 1.0f);
    if (points.size() == 1 || t == 0) return points.front();
    if (t == 1) return points.back();
    float h = t * static_cast<float>(points.size() - 1);
    auto lo = static_cast<size_t>(std::floor(h));
    // When h is whole, lo and hi are the same and f is 0, which gives that point exactly.
    auto hi = static_cast<size_t>(std::ceil(h));
    float f = h - std::floor(h);
    return points[lo] + (points[hi] - points[lo]) * f;
}

wexa::Tween::FloatTween ToolsUI::createBezier(float duration, glm::vec3 from, glm::vec3 to,
                                              std::function<void(glm::vec3)> setter, float radiusRate, int pathCount) {
    float r = glm::distance(from, to) * radiusRate;
    // Dividing by 100 gives an angle from 0 to 6.2831854, one full turn in radians.
    float theta = kestle::Random::range(0.0f, 628.31854f) / 100.0f;
    // The clamp keeps z between the two ends: from 0 to 10, a rate of 0.3 gives 3 and a rate of
    // 1.5 gives 10.
    float z = from.z + (to.z - from.z) * std::clamp(radiusRate, 0.0f, 1.0f);
    glm::vec3 control{r * std::cos(theta), r, z};
    return createBezier(std::move(setter), pathCount, duration, from, control, to);
}

wexa::Tween::FloatTween ToolsUI::createBezier(std::function<void(glm::vec3)> setter, int pathCount, float duration,
                                              glm::vec3 from, glm::vec3 control, glm::vec3 to) {
    // The path is computed once and shared with the tween's callback, which outlives this call.
    auto points = std::make_shared<std::vector<glm::vec3>>(BezierUtil::GetBezier2Path(pathCount, from, control, to));
    return wexa::Tween::to(0, 1, duration, [points, setter = std::move(setter)](float v) {
        if (setter) setter(lerpPath(*points, v));
    });
}

glm::vec3 ToolsUI::worldToUIScreenPoint(const kestle::Camera* camera, glm::vec3 world) {
    if (!camera) return {0, 0, 0};
    glm::vec3 p = camera->worldToScreenPoint(world);
    // Turns y over so that it counts from the opposite edge: on a screen 1000 high, 200 becomes
    // 800. Depth is passed on unchanged.
    return {p.x, static_cast<float>(kestle::Screen::height()) - p.y, p.z};
}

kestle::Behaviour* ToolsUI::mainBehaviour() {
    auto* main = kestle::GameObject::find("Main");
    return main ? main->getComponent<kestle::Behaviour>() : nullptr;
}

namespace {
// The parameters are taken by value because the routine continues after its caller has returned.
// The node is held by handle, since it may be destroyed during the wait.
kestle::Routine paintRoutine(kestle::Handle<wexa::Node> node, float scale, ToolsUI::TextureCallback callback) {
    if (auto* n = node.get()) n->enterPaintingMode(scale);
    // The painting texture is read one frame after painting mode is entered, so the node must be
    // looked up again.
    co_await kestle::nextFrame();
    wexa::Node* n = node.get();
    if (!n) {
        if (callback) callback(nullptr);
        co_return;
    }
    wexa::TexturePtr painted = n->paintingTexture();
    // Painting mode is left whether or not a texture was obtained.
    n->leavePaintingMode();
    wexa::TexturePtr out;
    if (painted) {
        // A texture of its own (the painting one belongs to the node's painting mode).
        out = std::make_shared<wexa::Texture>();
        out->name = n->name() + "_painted";
        out->width = painted->width;
        out->height = painted->height;
    }
    if (callback) callback(out);
}
} // namespace

void ToolsUI::drawToTexture(wexa::Node* node, float scale, TextureCallback callback) {
    kestle::Behaviour* main = mainBehaviour();
    // Without a behaviour to run the routine or a live node to paint, the callback gets null
    // within this call.
    if (!main || !node || node->isDisposed()) {
        if (callback) callback(nullptr);
        return;
    }
    main->startRoutine(paintRoutine(kestle::Handle<wexa::Node>(node), scale, std::move(callback)));
}
