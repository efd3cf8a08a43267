// Mesh data for a back end: MeshFilter names the mesh (an asset address), MeshRenderer
// holds the materials it is drawn with.
#pragma once
#include "platform/kestle/Component.h"
#include "platform/kestle/FieldCodec.h"
#include "platform/kestle/Material.h"

#include <memory>
#include <string>
#include <vector>

namespace kestle {

class MeshFilter : public Component {
public:
    std::string mesh; // asset address
};

class Renderer : public Behaviour {
public:
    // Shared materials: editing one edits every renderer that shares it.
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    bool castShadows = true;
    bool receiveShadows = true;
    int sortingOrder = 0;

    Material* sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials.front().get(); }
    void setSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own copy of its first material, made on first use (null when it
    // has none).
    Material* material();
    // Axis-aligned world bounds are not known without mesh data; visible is the switch.
    bool isVisible() const { return isActiveAndEnabled(); }

private:
    bool ownCopy_ = false;
};

class MeshRenderer : public Renderer {};

// Materials in templates: {"color": ..., "texture": "Assets/...", "shader": "...",
// "name": "...", "floats": {"_Glossiness": 0.5}, "colors": {"_EmissionColor": "#FFFFFF"}}.
template <> struct FieldCodec<std::shared_ptr<Material>> {
    static void read(std::shared_ptr<Material>& m, const Json& j, FieldContext& ctx);
    static Json write(const std::shared_ptr<Material>& m);
    static void copy(const std::shared_ptr<Material>& s, std::shared_ptr<Material>& d, const CloneMap&) { d = s; }
};

} // namespace kestle
