// Object templates and scene files: JSON object trees under assets/, addressed like
// "Assets/Game/res/playerHole" (the file is the address resolved under the assets
// folder, as is or with ".json" appended).
//
// An object node:
//   {"name": "Hole", "active": true, "layer": 0 | "UI", "tag": "Player",
//    "transform": {"position": [0,0,0], "rotation": [0,90,0], "scale": [1,1,1]},
//    "components": [{"type": "playerHoleScript", "enabled": true,
//                    "fields": {"speed": 2.5, "target": {"ref": "Body/Head"}}}],
//    "children": [ ...nodes... ]}
// or an instance of another template, with overrides:
//   {"template": "Assets/Game/res/Money", "name": "Money1", "transform": {...}}
// A template file is one node; a scene file is {"scene": "Name", "objects": [nodes]}.
// Component types and fields come from the ComponentRegistry; references are paths of
// names from the template's root ("." is the root; in a scene the first name is a
// root object). See docs/kestle-templates.md.
//
// Loading checks the whole file by building it once, so a malformed file fails at load
// with a message naming the file and the JSON path of the fault, and never half-builds
// in a scene. Instantiating builds a fresh deep copy, places it (local placement kept)
// and then runs onCreated/onEnabled over it, so hooks see every field already set.
// Files are read with kestle::parseJson (nesting past 256 levels refused); objects nest at
// most 64 deep, children and included templates alike; numeric fields take only numbers
// their type can hold (FieldCodec.h).
#pragma once
#include "platform/kestle/Json.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kestle {

class GameObject;
class Scene;

class Template {
public:
    // Loads (and caches) the template at `address`; null with `error` set (and logged
    // when `error` is null) when the file is missing or malformed.
    static std::shared_ptr<Template> load(const std::string& address, std::string* error = nullptr);
    // Checks a document given in memory; `source` names it in messages.
    static std::shared_ptr<Template> fromJson(const Json& doc, const std::string& source, std::string* error = nullptr);
    // Forgets the templates loaded by address and the included ones read while building.
    static void clearCache();

    // A deep copy under `parent` (null: a root of the active scene). Null when it fails.
    GameObject* instantiate(GameObject* parent = nullptr) const;
    const std::string& source() const { return source_; }
    const Json& document() const { return doc_; }

private:
    Json doc_;
    std::string source_;
};

// A deep copy of a live object: same tree, components (registered classes, with their
// fields) and placement; references inside the copied tree point at the copies.
// Components of unregistered classes are skipped with a warning.
GameObject* instantiate(const GameObject& original, GameObject* parent = nullptr, bool worldPositionStays = false);

class SceneDocument {
public:
    static std::optional<SceneDocument> load(const std::string& address, std::string* error);
    static std::optional<SceneDocument> fromJson(const Json& doc, const std::string& source, std::string* error);
    const std::string& name() const { return name_; }
    // Builds its objects as roots of `s` and runs onCreated/onEnabled over them.
    void instantiateInto(Scene& s) const;

private:
    Json doc_;
    std::string name_;
    std::string source_;
};

// Reads the JSON file at an address (for other loaders); null and `error` when it
// is missing or not JSON.
std::optional<Json> readJsonAsset(const std::string& address, std::string* error);

} // namespace kestle
