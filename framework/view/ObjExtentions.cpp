#include "framework/view/ObjExtentions.h"

#include "platform/wexa/Component.h"
#include "platform/wexa/Root.h"

float ObjExtentions::uiOffsetX() { return (wexa::Root::inst().width() - 576.0f) * 0.5f; }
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
