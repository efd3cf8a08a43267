// Images and graphs: the leaf nodes that draw a picture or a shape.
#pragma once
#include "platform/wexa/Node.h"
#include "platform/wexa/Texture.h"

#include <cstdint>

namespace wexa {

enum class FillMethod { None, Horizontal, Vertical, Radial90, Radial180, Radial360 };

// How much of a picture is drawn (progress rings, partial icons).
struct Fill {
    FillMethod method = FillMethod::None;
    int origin = 0;
    bool clockwise = true;
    float amount = 1; // 0..1
};

class Image : public Node {
public:
    Image() { setTouchable(false); }
    const TexturePtr& texture() const { return texture_; }
    void setTexture(TexturePtr t) { texture_ = std::move(t); }
    std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t rgba) { color_ = rgba; }
    const Fill& fill() const { return fill_; }
    void setFillMethod(FillMethod m) { fill_.method = m; }
    float fillAmount() const { return fill_.amount; }
    void setFillAmount(float a) { fill_.amount = a < 0 ? 0 : (a > 1 ? 1 : a); }
    void setFillOrigin(int o) { fill_.origin = o; }
    void setFillClockwise(bool c) { fill_.clockwise = c; }

private:
    TexturePtr texture_;
    std::uint32_t color_ = 0xffffffff;
    Fill fill_;
};

enum class GraphType { Empty, Rect, Ellipse };

class Graph : public Node {
public:
    GraphType type() const { return type_; }
    void setType(GraphType t) { type_ = t; }
    std::uint32_t fillColor() const { return fillColor_; }
    void setFillColor(std::uint32_t c) { fillColor_ = c; }
    std::uint32_t lineColor() const { return lineColor_; }
    float lineSize() const { return lineSize_; }
    // A filled rectangle of the given size (also resizes the node).
    void drawRect(float w, float h, float lineSize, std::uint32_t lineColor, std::uint32_t fillColor);
    void drawEllipse(float w, float h, std::uint32_t fillColor);

    // An engine object shown inside the graph (effects placed in a holder).
    void setNativeObject(const kestle::Handle<kestle::Object>& obj) { native_ = obj; }
    const kestle::Handle<kestle::Object>& nativeObject() const { return native_; }

private:
    GraphType type_ = GraphType::Empty;
    std::uint32_t fillColor_ = 0xffffffff, lineColor_ = 0x000000ff;
    float lineSize_ = 0;
    kestle::Handle<kestle::Object> native_;
};

} // namespace wexa
