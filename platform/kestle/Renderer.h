// Base of everything drawn: the materials a renderer draws with and its switches. A
// later draw back end reads this data; headless, nothing is drawn.
//
// sharedMaterials are shared: editing one edits every renderer holding it. material()
// and materials() give this renderer its own copies instead, made once (the second call
// returns the same copies) and replaced only when the shared list is set again.
#pragma once
#include "platform/kestle/Component.h"
#include "platform/kestle/Material.h"

#include <memory>
#include <vector>

namespace kestle {

class Renderer : public Behaviour {
public:
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    bool castShadows = true;
    bool receiveShadows = true;
    int sortingOrder = 0;

    Material* sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials.front().get(); }
    // Replaces the first shared material (adds one to an empty list).
    void setSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own copy of its first material (null when it has none).
    Material* material();
    // Own copies of all its materials, in order (null entries stay null).
    std::vector<Material*> materials();
    bool isVisible() const { return isActiveAndEnabled(); }

private:
    // Copies this renderer made, by slot: a slot whose material is still that copy is own.
    std::vector<std::weak_ptr<Material>> copies_;
    Material* ownAt(size_t i);
};

} // namespace kestle
