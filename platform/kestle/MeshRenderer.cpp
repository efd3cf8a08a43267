#include "platform/kestle/MeshRenderer.h"

namespace kestle {

void Renderer::setSharedMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(m));
    else
        sharedMaterials.front() = std::move(m);
}

Material* Renderer::material() {
    if (sharedMaterials.empty() || !sharedMaterials.front()) return nullptr;
    if (sharedMaterials.front().use_count() > 1 || !ownCopy_) {
        sharedMaterials.front() = std::make_shared<Material>(*sharedMaterials.front());
        ownCopy_ = true;
    }
    return sharedMaterials.front().get();
}

void FieldCodec<std::shared_ptr<Material>>::read(std::shared_ptr<Material>& m, const Json& j, FieldContext& ctx) {
    if (j.is_null()) {
        m.reset();
        return;
    }
    if (!j.is_object()) detail::fieldTypeError("a material object", j);
    auto mat = std::make_shared<Material>();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k == "name") FieldCodec<std::string>::read(mat->name, it.value(), ctx);
        else if (k == "shader") FieldCodec<std::string>::read(mat->shader, it.value(), ctx);
        else if (k == "texture") FieldCodec<std::string>::read(mat->mainTexture, it.value(), ctx);
        else if (k == "color") mat->color = detail::parseColor(it.value());
        else if (k == "floats" && it.value().is_object()) {
            for (auto f = it.value().begin(); f != it.value().end(); ++f) {
                float v = 0;
                FieldCodec<float>::read(v, f.value(), ctx);
                mat->setFloat(f.key(), v);
            }
        } else if (k == "colors" && it.value().is_object()) {
            for (auto f = it.value().begin(); f != it.value().end(); ++f) mat->setColor(f.key(), detail::parseColor(f.value()));
        } else
            throw FieldError("a material has no member \"" + k + "\"");
    }
    m = std::move(mat);
}

Json FieldCodec<std::shared_ptr<Material>>::write(const std::shared_ptr<Material>& m) {
    if (!m) return nullptr;
    return Json{{"name", m->name}, {"shader", m->shader}, {"color", FieldCodec<Color>::write(m->color)}, {"texture", m->mainTexture}};
}

} // namespace kestle
