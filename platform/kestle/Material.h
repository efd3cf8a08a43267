// Surface data a renderer draws with: colour, main texture (an asset address), shader
// name and named float/colour properties. Shared between renderers unless a renderer
// asks for its own copy (MeshRenderer::material()).
#pragma once
#include "platform/kestle/Color.h"

#include <map>
#include <memory>
#include <string>

namespace kestle {

class Material {
public:
    std::string name;
    std::string shader = "Standard";
    Color color = Color::white();
    std::string mainTexture; // asset address, "" for none

    void setFloat(const std::string& prop, float v) { floats_[prop] = v; }
    float getFloat(const std::string& prop, float fallback = 0) const {
        auto it = floats_.find(prop);
        return it == floats_.end() ? fallback : it->second;
    }
    void setColor(const std::string& prop, Color c) { colors_[prop] = c; }
    Color getColor(const std::string& prop, Color fallback = Color::white()) const {
        auto it = colors_.find(prop);
        return it == colors_.end() ? fallback : it->second;
    }
    bool hasProperty(const std::string& prop) const { return floats_.count(prop) || colors_.count(prop); }

private:
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
};

} // namespace kestle
