#include "platform/kestle/MeshRenderer.h"

namespace kestle {

void Renderer::setSharedMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(m));
    else
        sharedMaterials.front() = std::move(m);
}

Material* Renderer::ownAt(size_t i) {
    auto& slot = sharedMaterials[i];
    if (!slot) return nullptr;
    if (copies_.size() < sharedMaterials.size()) copies_.resize(sharedMaterials.size());
    // Own only while the slot still holds the copy made here; anything else (a shared
    // material set since, or a clone's borrowed copy) is copied now, once.
    if (copies_[i].lock() != slot) {
        slot = slot->copy();
        copies_[i] = slot;
    }
    return slot.get();
}

Material* Renderer::material() { return sharedMaterials.empty() ? nullptr : ownAt(0); }

std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    out.reserve(sharedMaterials.size());
    for (size_t i = 0; i < sharedMaterials.size(); ++i) out.push_back(ownAt(i));
    return out;
}

std::shared_ptr<Mesh> MeshFilter::mesh() {
    if (sharedMesh && own_.lock() == sharedMesh) return sharedMesh;
    sharedMesh = sharedMesh ? sharedMesh->copy() : std::make_shared<Mesh>();
    own_ = sharedMesh;
    return sharedMesh;
}

void MeshFilter::setMesh(std::shared_ptr<Mesh> m) {
    sharedMesh = std::move(m);
    own_ = sharedMesh;
}

} // namespace kestle
