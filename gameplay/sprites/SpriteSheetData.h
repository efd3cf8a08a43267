// SpriteSheetData: one named frame-by-frame animation, its sprites (asset addresses)
// in playing order. In templates: {"name": "run", "sprites": ["Assets/...", ...]}.
#pragma once
#include "platform/kestle/FieldCodec.h"

#include <string>
#include <vector>

struct SpriteSheetData {
    std::string name;
    std::vector<std::string> sprites;
};

// Lets a component field hold animations in template JSON, handing each member to the codec of its
// own type.
template <> struct kestle::FieldCodec<SpriteSheetData> {
    static void read(SpriteSheetData& d, const Json& j, FieldContext& ctx) {
        if (!j.is_object()) detail::fieldTypeError("an animation {\"name\", \"sprites\"}", j);
        // A missing key is passed on as a null Json, so the member's own codec decides what
        // absence means.
        FieldCodec<std::string>::read(d.name, j.contains("name") ? j["name"] : Json(), ctx);
        FieldCodec<std::vector<std::string>>::read(d.sprites, j.contains("sprites") ? j["sprites"] : Json(), ctx);
    }
    static Json write(const SpriteSheetData& d) {
        return Json{{"name", d.name}, {"sprites", FieldCodec<std::vector<std::string>>::write(d.sprites)}};
    }
    // The clone map goes unused: the data is plain strings, with no object references to remap.
    static void copy(const SpriteSheetData& s, SpriteSheetData& d, const CloneMap&) { d = s; }
};
