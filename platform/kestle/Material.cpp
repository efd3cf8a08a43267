/*
 * Turns materials into JSON and back, and loads them from files through a cache. fromJson fills a
 * fresh material member by member, and toJson writes the same keys. load runs fromJson on a file's
 * document and stamps the address on the result. The field codec picks the route: null, an address
 * or inline data on reading; on writing, the address if there is one, else the full data.
 */
#include "platform/kestle/Material.h"
#include "platform/kestle/JsonRead.h"

#include "platform/kestle/detail/AssetFile.h"

namespace kestle {

namespace {
detail::AssetCache<Material>& materialCache() {
    static detail::AssetCache<Material> c;
    return c;
}

// Runs `fn`, prefixing a FieldError with the member it happened in.
template <class Fn> void member(const std::string& key, Fn&& fn) {
    try {
        fn();
    } catch (const FieldError& e) {
        // Nested calls build a path from the inside out: a bad value for _Angle inside floats is
        // reported as "floats: _Angle: ...".
        throw FieldError(key + ": " + e.what());
    }
}
} // namespace

std::shared_ptr<Material> Material::copy() const {
    auto m = std::make_shared<Material>(*this);
    // With the address kept, the field codec would write the copy as a reference to the file and
    // lose changes made to it.
    m->source_.clear();
    return m;
}

std::shared_ptr<Material> Material::fromJson(const Json& j) {
    if (!j.is_object()) detail::fieldTypeError("a material object or a material address", j);
    // Members absent from the data keep the class defaults, so {} gives a white Standard material
    // in queue 2000.
    auto mat = std::make_shared<Material>();
    FieldContext none;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const Json& v = it.value();
        member(k, [&] {
            if (k == "name") FieldCodec<std::string>::read(mat->name, v, none);
            else if (k == "shader") FieldCodec<std::string>::read(mat->shader, v, none);
            else if (k == "texture") FieldCodec<std::string>::read(mat->mainTexture, v, none);
            else if (k == "color") mat->color = detail::parseColor(v);
            else if (k == "offset") FieldCodec<glm::vec2>::read(mat->mainTextureOffset, v, none);
            else if (k == "scale") FieldCodec<glm::vec2>::read(mat->mainTextureScale, v, none);
            else if (k == "renderQueue") {
                auto q = jsonInteger<int>(v);
                if (!q) detail::fieldTypeError("an integer", v);
                mat->renderQueue = *q;
            } else if (k == "floats") {
                if (!v.is_object()) detail::fieldTypeError("an object of named numbers", v);
                for (auto f = v.begin(); f != v.end(); ++f)
                    member(f.key(), [&] {
                        auto x = jsonReal<float>(f.value());
                        if (!x) detail::fieldTypeError("a number", f.value());
                        mat->setFloat(f.key(), *x);
                    });
            } else if (k == "colors") {
                if (!v.is_object()) detail::fieldTypeError("an object of named colours", v);
                for (auto f = v.begin(); f != v.end(); ++f)
                    member(f.key(), [&] { mat->setColor(f.key(), detail::parseColor(f.value())); });
            } else
                throw FieldError("a material has no such member");
        });
    }
    return mat;
}

Json Material::toJson() const {
    Json j{{"name", name},
           {"shader", shader},
           {"color", FieldCodec<Color>::write(color)},
           {"texture", mainTexture},
           {"offset", FieldCodec<glm::vec2>::write(mainTextureOffset)},
           {"scale", FieldCodec<glm::vec2>::write(mainTextureScale)},
           {"renderQueue", renderQueue}};
    // Made objects up front so that a material without properties writes {}; a default Json is
    // null, which fromJson refuses for these members.
    Json f = Json::object(), c = Json::object();
    for (auto& [k, v] : floats_) f[k] = v;
    for (auto& [k, v] : colors_) c[k] = FieldCodec<Color>::write(v);
    j["floats"] = std::move(f);
    j["colors"] = std::move(c);
    return j;
}

std::shared_ptr<Material> Material::load(const std::string& address, std::string* error) {
    return detail::loadAsset(materialCache(), address, error, "material", [&](const Json& doc) {
        auto m = fromJson(doc);
        // Set here and not in fromJson, so inline data stays without a source and is written out
        // in full.
        m->source_ = address;
        return m;
    });
}

void Material::clearCache() { materialCache().clear(); }

void FieldCodec<std::shared_ptr<Material>>::read(std::shared_ptr<Material>& m, const Json& j, FieldContext&) {
    if (j.is_null()) {
        m.reset();
        return;
    }
    if (j.is_string()) {
        m = detail::assetForField<Material>(j.get<std::string>(), "material", Material::load);
        return;
    }
    // Numbers, lists and booleans land here too and are refused by fromJson's object check.
    m = Material::fromJson(j);
}

Json FieldCodec<std::shared_ptr<Material>>::write(const std::shared_ptr<Material>& m) {
    if (!m) return nullptr;
    // Only the address is written, so changes made in memory to a loaded material do not appear;
    // copy() gives one that writes its data.
    if (!m->source().empty()) return m->source();
    return m->toJson();
}

} // namespace kestle
