/*
 * Stores a graph's shape, size and colours without drawing anything itself; an ellipse leaves the
 * stored line size and colour as they were.
 */
#include "platform/wexa/Image.h"

namespace wexa {

void Graph::drawRect(float w, float h, float lineSize, std::uint32_t lineColor, std::uint32_t fillColor) {
    type_ = GraphType::Rect;
    setSize(w, h);
    lineSize_ = lineSize;
    lineColor_ = lineColor;
    fillColor_ = fillColor;
}

void Graph::drawEllipse(float w, float h, std::uint32_t fillColor) {
    type_ = GraphType::Ellipse;
    setSize(w, h);
    fillColor_ = fillColor;
}

} // namespace wexa
