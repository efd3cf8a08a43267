// Surface data a renderer draws with: colour, main texture (an asset address) with its
// offset and scale, shader name, render queue and named float/colour properties.
//
// A material is shared by every renderer that holds it; a renderer's own copy is made
// once, when asked for (Renderer::material()). In templates a material is either inline
// data, which every instantiation builds afresh, or the address of a material file,
// loaded once and shared by every renderer that names it:
//   {"name": "Prop", "shader": "Standard", "color": "#FF8800", "texture": "Assets/...",
//    "offset": [0, 0], "scale": [1, 1], "renderQueue": 2490,
//    "floats": {"_Angle": 90}, "colors": {"_MainColor": [1, 1, 1, 1]}}
//   "Assets/Game/mat/Prop"   (a file holding the same object)
#pragma once
#include "platform/kestle/Color.h"
#include "platform/kestle/FieldCodec.h"
#include "platform/kestle/Json.h"

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <string>

namespace kestle {

class Material {
public:
    // Queue of opaque geometry, the default; higher queues draw later.
    static constexpr int kGeometryQueue = 2000;

    std::string name;
    std::string shader = "Standard";
    Color color = Color::white();
    std::string mainTexture; // asset address, "" for none
    glm::vec2 mainTextureOffset{0.0f};
    glm::vec2 mainTextureScale{1.0f};
    int renderQueue = kGeometryQueue;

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
    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, Color>& colors() const { return colors_; }

    // The file address this material was loaded from; "" for inline data and copies.
    const std::string& source() const { return source_; }
    // A copy that belongs to nobody else (no source).
    std::shared_ptr<Material> copy() const;

    // A material file by address, cached (so shared); null and `error` when missing or
    // malformed.
    static std::shared_ptr<Material> load(const std::string& address, std::string* error = nullptr);
    // Reads material data; throws FieldError naming the member at fault.
    static std::shared_ptr<Material> fromJson(const Json& j);
    Json toJson() const;
    static void clearCache();

private:
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
    std::string source_;
};

// A material field: inline data or a material file address (see above). Clones share.
template <> struct FieldCodec<std::shared_ptr<Material>> {
    static void read(std::shared_ptr<Material>& m, const Json& j, FieldContext& ctx);
    static Json write(const std::shared_ptr<Material>& m);
    static void copy(const std::shared_ptr<Material>& s, std::shared_ptr<Material>& d, const CloneMap&) { d = s; }
};

} // namespace kestle
