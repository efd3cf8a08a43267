// 3D text data for a back end: the text, its size and colour.
#pragma once
#include "platform/kestle/Color.h"
#include "platform/kestle/Component.h"

#include <string>

namespace kestle {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class TextMesh : public Component {
public:
    std::string text;
    int fontSize = 0;           // 0: the font's own size
    float characterSize = 1.0f; // world size of one character unit
    Color color = Color::white();
    TextAnchor anchor = TextAnchor::UpperLeft;
    std::string font;           // asset address, "" for the default font
};

} // namespace kestle
