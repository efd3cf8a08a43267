/*
 * Shifts UI nodes with the screen size, loads pictures into loaders and wraps node and engine
 * object calls in null checks. The corner functions differ only in the signs they hand to anchor,
 * which adds the two screen offsets to a node's remembered origin. A picture load keeps just a
 * weak handle to its loader and resolves it again when the texture arrives.
 */
#include "framework/view/ObjExtentions.h"

#include "framework/res/ResAssets.h"
#include "framework/res/ResLoader.h"
#include "platform/kestle/GameObject.h"
#include "platform/wexa/Component.h"
#include "platform/wexa/Loader.h"
#include "platform/wexa/Root.h"

#include <memory>

// Half the width beyond the design size: a root 640 wide gives 32, so left nodes move 32 left and
// right nodes 32 right. A narrower root gives a negative offset and moves them inwards.
float ObjExtentions::uiOffsetX() { return (wexa::Root::inst().width() - 576.0f) * 0.5f; }
// The cap at 1152 limits the offset to 64, however tall the root is; a height of 1100 gives 38.
float ObjExtentions::uiOffsetY() { return (std::min(wexa::Root::inst().height(), 1152.0f) - 1024.0f) * 0.5f; }

void ObjExtentions::initOriginPos(wexa::Node* node) {
    if (!node || node->hasOriginPos) return;
    node->hasOriginPos = true;
    node->originX = node->x();
    node->originY = node->y();
}

namespace {
void anchor(wexa::Node* node, bool dh, bool dv, float sx, float sy) {
    if (!node) return;
    ObjExtentions::initOriginPos(node);
    // A disabled axis keeps the node's current coordinate, not its origin. Otherwise an originX of
    // 10 with sx -1 and an offset of 32 gives -22.
    float x = dh ? node->x() : node->originX + sx * ObjExtentions::uiOffsetX();
    float y = dv ? node->y() : node->originY + sy * ObjExtentions::uiOffsetY();
    node->setXY(x, y);
}
} // namespace

void ObjExtentions::WidgetLeftTop(wexa::Node* n, bool h, bool v) { anchor(n, h, v, -1, -1); }
void ObjExtentions::WidgetRightTop(wexa::Node* n, bool h, bool v) { anchor(n, h, v, 1, -1); }
void ObjExtentions::WidgetLeftBottom(wexa::Node* n, bool h, bool v) { anchor(n, h, v, -1, 1); }
void ObjExtentions::WidgetRightBottom(wexa::Node* n, bool h, bool v) { anchor(n, h, v, 1, 1); }

glm::vec2 ObjExtentions::GetGlobalPosition(const wexa::Node* node) {
    return node ? node->localToGlobal({0, 0}) : glm::vec2{0, 0};
}

void ObjExtentions::RemoveSelf(wexa::Node* node) {
    if (node && node->parent()) node->removeFromParent();
}

void ObjExtentions::loadFromAA(wexa::Loader* loader, const std::string& address) {
    if (address.empty() || !loader || loader->isDisposed()) return;
    kestle::Handle<wexa::Node> weak(loader);
    ResLoader::loadRes<res::Texture2D>(address, [weak, address](std::shared_ptr<res::Texture2D> tex) {
        auto* l = dynamic_cast<wexa::Loader*>(weak.get());
        if (!tex || !l) return;
        auto t = std::make_shared<wexa::Texture>();
        t->name = address;
        t->width = tex->width();
        t->height = tex->height();
        t->native = tex; // shared with the resource cache, which keeps it
        l->setTexture(t);
    });
}

kestle::Transform* ObjExtentions::GetTransform(wexa::Node* node) {
    if (!node || node->isDisposed()) return nullptr;
    auto* obj = node->displayObject();
    return obj ? &obj->transform() : nullptr;
}

void ObjExtentions::DestorySelf(kestle::GameObject* obj) {
    if (obj) kestle::destroy(obj);
}

void ObjExtentions::DestorySelfImm(kestle::GameObject* obj) {
    if (obj) kestle::destroyImmediate(obj);
}

kestle::GameObject* ObjExtentions::FindChild(kestle::GameObject* obj, const std::string& name) {
    if (!obj) return nullptr;
    for (int i = 0; i < obj->childCount(); ++i) {
        kestle::GameObject* c = obj->child(i);
        if (!c) continue;
        if (c->name() == name) return c;
        if (auto* hit = FindChild(c, name)) return hit;
    }
    return nullptr;
}
