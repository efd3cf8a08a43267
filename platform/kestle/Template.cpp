/*
 * Turns JSON documents into object trees and copies live trees. A document is read, built once as
 * a trial whose objects are thrown away, and kept as JSON; instantiating builds new objects from
 * that JSON. Building has two stages: nodes become detached objects while their references are
 * queued, then the references are bound once the tree is complete. Only after that does a tree
 * enter a scene, where its hooks run. Cloning follows the same order, with a map from originals to
 * copies in place of the queue.
 */
#include "platform/kestle/Template.h"

#include "platform/kestle/Application.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/JsonRead.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/detail/EngineImpl.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace kestle {

namespace {
// Carries a build fault up through the recursion. The public functions catch it and turn it into
// an error text or a log line, so it does not reach their callers.
struct BuildError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Tries the plain path, then ".json", then ".prefab"; the first regular file wins, so a file
// "Hole" hides "Hole.json". With no match the plain path comes back, for the caller to fail on and
// name in its message. The error_code overloads report a failed lookup as "not a file" instead of
// throwing.
std::string resolveFile(const std::string& address) {
    std::string p = Application::resolveAsset(address);
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) return p;
    if (std::filesystem::is_regular_file(p + ".json", ec)) return p + ".json";
    if (std::filesystem::is_regular_file(p + ".prefab", ec)) return p + ".prefab";
    return p;
}

// Objects nested in objects, through children or included templates.
constexpr int kMaxNesting = 64;

// Included templates, read once per address as the templates loaded by address are (both
// go with Template::clearCache): a stage includes the same props many times over and is
// built again from its document on every instantiate.
std::map<std::string, std::shared_ptr<const Json>>& includes() {
    static std::map<std::string, std::shared_ptr<const Json>> c;
    return c;
}

// The caller holds a shared_ptr of its own, so a document stays alive through a build even if the
// cache is cleared meanwhile.
std::shared_ptr<const Json> includedDocument(const std::string& address, std::string* error) {
    auto& c = includes();
    if (auto it = c.find(address); it != c.end()) return it->second;
    auto doc = readJsonAsset(address, error);
    if (!doc) return nullptr; // a missing or broken file is read again by the next build
    auto shared = std::make_shared<const Json>(std::move(*doc));
    c.emplace(address, shared);
    return shared;
}

// Builds trees from nodes without running any hook; the caller places them.
class Builder {
public:
    explicit Builder(std::string source) : source_(std::move(source)) {}

    // Builds one object and, by recursion, its children. The order matters: an included template
    // comes first, then this node's own values go over it. Name, tag, layer, active and transform
    // replace what the template set, while components and children are added to the ones it
    // brought. The first root has depth 0, so a node at depth 64 still builds and one at 65 fails.
    std::shared_ptr<GameObject> node(const Json& j, const std::string& path, int depth = 0) {
        // Children and included templates both count: each level is a call on the stack.
        if (depth > kMaxNesting)
            fail(path, "objects nest more than " + std::to_string(kMaxNesting) + " deep (a template that contains itself?)");
        if (!j.is_object()) fail(path, std::string("an object node must be a JSON object, got ") + j.type_name());
        std::shared_ptr<GameObject> o;
        if (j.contains("template")) {
            const Json& t = j["template"];
            if (!t.is_string()) fail(path + "/template", "expected a template address");
            std::string err;
            auto doc = includedDocument(t.get<std::string>(), &err);
            if (!doc) fail(path + "/template", err);
            // The included template gets a builder of its own, so messages name its file and its
            // references start at its own root. They are bound here, before this node renames the
            // root or adds children, so the overrides cannot change what they find.
            Builder inner(t.get<std::string>());
            o = inner.node(*doc, "", depth + 1);
            inner.roots.push_back(o);
            inner.bind();
        } else {
            o = EngineAccess::makeDetached("GameObject");
        }
        // Attach before reading components so references between siblings resolve.
        if (j.contains("name")) {
            if (!j["name"].is_string()) fail(path + "/name", "expected a text");
            o->setName(j["name"].get<std::string>());
        }
        if (j.contains("tag")) {
            if (!j["tag"].is_string()) fail(path + "/tag", "expected a text");
            o->setTag(j["tag"].get<std::string>());
        }
        if (j.contains("layer")) {
            const Json& l = j["layer"];
            // Stays -1 for a number that is no fitting integer and for a value that is neither
            // number nor text, so the one range check below refuses these together with numbers
            // out of range.
            int layer = -1;
            if (l.is_number()) layer = jsonInteger<int>(l).value_or(-1);
            else if (l.is_string()) layer = LayerMask::nameToLayer(l.get<std::string>());
            if (layer < 0 || layer >= LayerMask::kLayers) fail(path + "/layer", "unknown layer " + l.dump());
            o->setLayer(layer);
        }
        if (j.contains("active")) {
            if (!j["active"].is_boolean()) fail(path + "/active", "expected true or false");
            o->setActive(j["active"].get<bool>()); // detached: no hooks run
        }
        if (j.contains("transform")) transform(*o, j["transform"], path + "/transform");
        if (j.contains("components")) {
            const Json& cs = j["components"];
            if (!cs.is_array()) fail(path + "/components", "expected a list");
            for (size_t i = 0; i < cs.size(); ++i) component(*o, cs[i], path + "/components/" + std::to_string(i));
        }
        if (j.contains("children")) {
            const Json& ch = j["children"];
            if (!ch.is_array()) fail(path + "/children", "expected a list");
            for (size_t i = 0; i < ch.size(); ++i) {
                auto c = node(ch[i], path + "/children/" + std::to_string(i), depth + 1);
                // Both directions are linked by hand. The back link must be set first, because the
                // move hands ownership to the parent's list and leaves c empty.
                EngineAccess::parentOf(*c) = o.get();
                EngineAccess::childrenOf(*o).push_back(std::move(c));
            }
        }
        return o;
    }

    // Binds the references once every tree of this build exists.
    void bind() {
        // Entry i of the queue belongs to entry i of deferredPaths_, so a reference that fails
        // here, long after its node was read, is still reported with the JSON path of its field.
        for (size_t i = 0; i < ctx_.deferred.size(); ++i) {
            try {
                ctx_.deferred[i]();
            } catch (const FieldError& e) {
                fail(deferredPaths_[i], e.what());
            }
        }
        ctx_.deferred.clear();
        deferredPaths_.clear();
    }

    std::vector<std::shared_ptr<GameObject>> roots;

private:
    [[noreturn]] void fail(const std::string& path, const std::string& msg) {
        // A message reads like "Assets/Game/res/Hole: /components/0/type: missing component type";
        // an empty path, the document itself, is shown as "/".
        throw BuildError(source_ + ": " + (path.empty() ? "/" : path) + ": " + msg);
    }

    // Sets just the local values that are given. On an included template, a node with only
    // "position" moves the root and keeps the template's rotation and scale.
    void transform(GameObject& o, const Json& t, const std::string& path) {
        if (!t.is_object()) fail(path, "expected an object");
        FieldContext none;
        try {
            if (t.contains("position")) {
                glm::vec3 p;
                FieldCodec<glm::vec3>::read(p, t["position"], none);
                o.transform().setLocalPosition(p);
            }
            if (t.contains("rotation")) {
                glm::quat q;
                FieldCodec<glm::quat>::read(q, t["rotation"], none);
                o.transform().setLocalRotation(q);
            }
            if (t.contains("scale")) {
                glm::vec3 s;
                FieldCodec<glm::vec3>::read(s, t["scale"], none);
                o.transform().setLocalScale(s);
            }
        } catch (const FieldError& e) {
            fail(path, e.what());
        }
    }

    void component(GameObject& o, const Json& c, const std::string& path) {
        if (!c.is_object()) fail(path, "a component must be a JSON object");
        if (!c.contains("type") || !c["type"].is_string()) fail(path + "/type", "missing component type");
        std::string type = c["type"].get<std::string>();
        auto* info = ComponentRegistry::find(type);
        if (!info) fail(path + "/type", "unknown component class \"" + type + "\"");
        Component* comp = nullptr;
        // An object already has its Transform, so the entry writes its fields into that one
        // instead of adding a second.
        if (type == "Transform") {
            comp = &o.transform();
        } else {
            if (!info->factory) fail(path + "/type", "component class \"" + type + "\" cannot be created");
            comp = o.addComponent(info->factory());
        }
        if (c.contains("enabled")) {
            if (!c["enabled"].is_boolean()) fail(path + "/enabled", "expected true or false");
            // The switch is applied to a Behaviour; for other components the value is only checked
            // for its type.
            if (auto* b = dynamic_cast<Behaviour*>(comp)) b->setEnabled(c["enabled"].get<bool>());
        }
        if (!c.contains("fields")) return;
        const Json& fs = c["fields"];
        if (!fs.is_object()) fail(path + "/fields", "expected an object");
        // The callback captures this builder and looks into roots, so queued references must run
        // through bind while the builder lives and after its roots are filled.
        ctx_.resolve = [this](const std::string& p) { return resolve(p); };
        for (auto it = fs.begin(); it != fs.end(); ++it) {
            // An unknown field name is an error rather than ignored, so a misspelt field shows up
            // when the file is loaded.
            const FieldInfo* f = info->field(it.key());
            std::string fpath = path + "/fields/" + it.key();
            if (!f) fail(fpath, "class \"" + type + "\" has no field \"" + it.key() + "\"");
            size_t before = ctx_.deferred.size();
            try {
                // Plain values are stored at once, while reading a reference may queue work in
                // ctx_.deferred. The loop after the try pads deferredPaths_ to the same length: if
                // one field queues three actions, its path is pushed three times, which keeps the
                // indexes that bind uses in step.
                f->read(*comp, it.value(), ctx_);
            } catch (const FieldError& e) {
                fail(fpath, e.what());
            } catch (const std::exception& e) {
                fail(fpath, e.what());
            }
            while (deferredPaths_.size() < ctx_.deferred.size()) deferredPaths_.push_back(fpath);
            (void)before;
        }
    }

    // Walks a path of names and gives null when a step is not found. In a template, "Body/Head"
    // starts at the root, finds its child "Body", then that one's child "Head". In a scene,
    // "Hole/Body" first picks the root object named "Hole", the first in file order if several
    // share the name, then its child "Body".
    GameObject* resolve(const std::string& path) {
        if (roots.empty()) return nullptr;
        // The short form for the root is clear only with a single root; in a scene with two or
        // more it gives null.
        if (path.empty() || path == ".") return roots.size() == 1 ? roots[0].get() : nullptr;
        std::string_view rest = path;
        GameObject* cur = nullptr;
        if (multiRoot) {
            auto slash = rest.find('/');
            auto first = rest.substr(0, slash);
            for (auto& r : roots)
                if (r->name() == first) {
                    cur = r.get();
                    break;
                }
            if (!cur) return nullptr;
            rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        } else {
            cur = roots[0].get();
            // A leading "./" is dropped, so "./Body" and "Body" mean the same child.
            if (rest.rfind("./", 0) == 0) rest.remove_prefix(2);
        }
        while (cur && !rest.empty()) {
            auto slash = rest.find('/');
            cur = cur->findChild(rest.substr(0, slash));
            rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        }
        return cur;
    }

public:
    // Set for scenes, where the first name of a path picks a root object. It must be set before
    // bind, which is when paths are looked up.
    bool multiRoot = false;

private:
    std::string source_;
    FieldContext ctx_;
    std::vector<std::string> deferredPaths_;
};

// Builds a template node as a single root; throws BuildError.
std::shared_ptr<GameObject> buildTemplate(const Json& doc, const std::string& source) {
    Builder b(source);
    // The root is registered before its subtree is read so references can find it.
    // Two passes: build, then bind references against the finished tree.
    auto root = b.node(doc, "");
    // bind needs the root in this list, since resolve answers null for any path while the list is
    // empty.
    b.roots.push_back(root);
    b.bind();
    return root;
}

std::vector<std::shared_ptr<GameObject>> buildScene(const Json& doc, const std::string& source) {
    if (!doc.is_object()) throw BuildError(source + ": /: a scene file must be a JSON object");
    if (!doc.contains("objects") || !doc["objects"].is_array())
        throw BuildError(source + ": /objects: a scene needs a list of objects");
    Builder b(source);
    b.multiRoot = true;
    const Json& objs = doc["objects"];
    for (size_t i = 0; i < objs.size(); ++i) b.roots.push_back(b.node(objs[i], "/objects/" + std::to_string(i)));
    // Bound once after all the objects are built, so the first object may refer to one listed
    // after it.
    b.bind();
    return b.roots;
}

// Checked templates by address; repeated loads share one Template. Clearing the map drops only its
// own references, so a template that a caller still holds stays usable.
std::map<std::string, std::shared_ptr<Template>>& cache() {
    static std::map<std::string, std::shared_ptr<Template>> c;
    return c;
}
} // namespace

std::optional<Json> readJsonAsset(const std::string& address, std::string* error) {
    std::string file = resolveFile(address);
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = address + ": no such file (" + file + ")";
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string why;
    auto doc = parseJsonOpt(ss.str(), &why);
    if (!doc && error) *error = address + ": not valid JSON: " + why;
    return doc;
}

// Only a template that passed the check is cached, so after a failure the next load reads the file
// again and picks up a corrected one. The message goes to the caller's error or to the log, not to
// both.
std::shared_ptr<Template> Template::load(const std::string& address, std::string* error) {
    auto& c = cache();
    if (auto it = c.find(address); it != c.end()) return it->second;
    std::string err;
    auto doc = readJsonAsset(address, &err);
    std::shared_ptr<Template> t;
    if (doc) t = fromJson(*doc, address, &err);
    if (!t) {
        if (error) *error = err;
        else Log::error("template " + err);
        return nullptr;
    }
    c[address] = t;
    return t;
}

std::shared_ptr<Template> Template::fromJson(const Json& doc, const std::string& source, std::string* error) {
    // The check below creates real objects, so it needs a running engine.
    if (!EngineAccess::impl()) {
        if (error) *error = source + ": no engine is running";
        return nullptr;
    }
    try {
        auto dry = buildTemplate(doc, source); // checks everything; discarded unplaced
        // The trial tree is never placed in a scene; it is marked destroyed before its last
        // reference goes at the end of this block.
        EngineAccess::markDestroyed(*dry);
    } catch (const BuildError& e) {
        if (error) *error = e.what();
        return nullptr;
    }
    auto t = std::make_shared<Template>();
    // The template keeps the document, not the objects built from it, so what happens to one
    // instance cannot show up in the next.
    t->doc_ = doc;
    t->source_ = source;
    return t;
}

// Both maps must go together: with only the first cleared, a reloaded template would still be
// built with the old text of the ones it includes. A template still held by a caller keeps its own
// document but reads its included files again on the next instantiate.
void Template::clearCache() {
    cache().clear();
    includes().clear();
}

GameObject* Template::instantiate(GameObject* parent) const {
    if (!EngineAccess::impl()) {
        Log::error("instantiate(" + source_ + "): no engine is running");
        return nullptr;
    }
    // A build can fail here even though the load succeeded, for example when an included file has
    // gone missing since the cache was cleared.
    try {
        auto root = buildTemplate(doc_, source_);
        // A destroyed parent counts as none, so the copy becomes a root of the active scene.
        if (parent && parent->isDestroyed()) parent = nullptr;
        return EngineAccess::place(std::move(root), parent, nullptr);
    } catch (const BuildError& e) {
        Log::error(std::string("instantiate: ") + e.what());
        return nullptr;
    }
}

// Scene documents are not cached: each load reads the file again, though templates included by its
// objects still come from the shared map.
std::optional<SceneDocument> SceneDocument::load(const std::string& address, std::string* error) {
    std::string err;
    auto doc = readJsonAsset(address, &err);
    if (!doc) {
        if (error) *error = err;
        return std::nullopt;
    }
    return fromJson(*doc, address, error);
}

std::optional<SceneDocument> SceneDocument::fromJson(const Json& doc, const std::string& source, std::string* error) {
    if (!EngineAccess::impl()) {
        if (error) *error = source + ": no engine is running";
        return std::nullopt;
    }
    try {
        // A trial build finds faults before the caller gets a document, so a bad file is refused
        // while no scene has been touched.
        auto dry = buildScene(doc, source);
        for (auto& r : dry) EngineAccess::markDestroyed(*r);
    } catch (const BuildError& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
    SceneDocument d;
    d.doc_ = doc;
    d.source_ = source;
    // A "scene" text names the scene; otherwise the file name without its extension does, so
    // "Assets/Game/scenes/First.kestle" gives "First".
    d.name_ = doc.contains("scene") && doc["scene"].is_string() ? doc["scene"].get<std::string>()
                                                                  : std::filesystem::path(source).stem().string();
    return d;
}

void SceneDocument::instantiateInto(Scene& s) const {
    std::vector<std::shared_ptr<GameObject>> roots;
    try {
        // The whole set is built before the first root is added, so when the build fails the scene
        // is left as it was.
        roots = buildScene(doc_, source_);
    } catch (const BuildError& e) {
        Log::error(std::string("loadScene: ") + e.what());
        return;
    }
    // All roots exist before any hook runs, so an onCreated can find its neighbours.
    std::vector<GameObject*> placed;
    for (auto& r : roots) {
        // Taken before the move, which leaves r empty.
        GameObject* raw = r.get();
        EngineAccess::addRoot(s, std::move(r));
        placed.push_back(raw);
    }
    // A hook of an earlier root may have destroyed or switched off a later one, so both states are
    // read again just before each root's turn.
    for (auto* r : placed)
        if (!r->isDestroyed() && r->activeSelf()) EngineAccess::activate(*r);
}

// ---- cloning live objects --------------------------------------------------------------
namespace {
// Copies the objects, their placement and empty components, but no component fields. It records
// each original with its copy in map and each copied component in pairs, for the caller to fill
// the fields once the tree is complete. Destroyed objects and components are left out.
std::shared_ptr<GameObject> cloneTree(const GameObject& src, CloneMap& map,
                                      std::vector<std::pair<const Component*, Component*>>& pairs) {
    auto o = EngineAccess::makeDetached(src.name());
    o->setTag(src.tag());
    o->setLayer(src.layer());
    o->setActive(src.activeSelf());
    o->transform().setLocalPosition(src.transform().localPosition());
    o->transform().setLocalRotation(src.transform().localRotation());
    o->transform().setLocalScale(src.transform().localScale());
    map[&src] = o.get();
    // The component loop skips the Transform because the new object already has one, so its pair
    // is entered here; otherwise references to it could not be led to the copy.
    map[&src.transform()] = &o->transform();
    for (auto& c : src.components()) {
        if (c->isDestroyed() || c.get() == &src.transform()) continue;
        const Component& comp = *c;
        // typeid on a reference gives the class of the actual object, so the lookup is for the
        // derived class and not for Component.
        auto* info = ComponentRegistry::find(std::type_index(typeid(comp)));
        if (!info || !info->factory) {
            Log::warning("instantiate(\"" + src.name() + "\"): component " + typeid(comp).name() +
                         " is not registered and is not copied");
            continue;
        }
        Component* copy = o->addComponent(info->factory());
        if (auto* sb = dynamic_cast<const Behaviour*>(c.get()))
            if (auto* db = dynamic_cast<Behaviour*>(copy)) db->setEnabled(sb->enabled());
        map[c.get()] = copy;
        pairs.emplace_back(c.get(), copy);
    }
    for (auto& ch : src.children()) {
        if (ch->isDestroyed()) continue;
        auto cc = cloneTree(*ch, map, pairs);
        EngineAccess::parentOf(*cc) = o.get();
        EngineAccess::childrenOf(*o).push_back(std::move(cc));
    }
    return o;
}
} // namespace

// Clones the tree, copies the fields, then places the result. With a parent and worldPositionStays
// off, the copy keeps the local placement: an original at local (1,0,0) put under an unrotated,
// unscaled parent at (5,0,0) stands at (6,0,0). With it on, the copy keeps the original's world
// position and rotation. The scale is the original's local scale in both cases.
GameObject* instantiate(const GameObject& original, GameObject* parent, bool worldPositionStays) {
    if (original.isDestroyed()) {
        Log::error("instantiate: the original \"" + original.name() + "\" is destroyed");
        return nullptr;
    }
    CloneMap map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    auto root = cloneTree(original, map, pairs);
    // Fields after the whole tree exists, so references can be pointed at the copies.
    for (auto& [s, d] : pairs) {
        // Not null here: cloneTree adds a pair only after finding the class in the registry.
        auto* info = ComponentRegistry::find(std::type_index(typeid(*s)));
        for (auto& f : info->fields) {
            try {
                // A field that throws is logged and skipped, and the others are still copied, so
                // the clone is placed even then.
                f.copy(*s, *d, map);
            } catch (const std::exception& e) {
                Log::warning("instantiate(\"" + original.name() + "\"): field " + f.name + " not copied: " + e.what());
            }
        }
    }
    glm::vec3 wp = original.transform().position();
    glm::quat wr = original.transform().rotation();
    if (!parent || worldPositionStays) {
        // Without a parent the copy stands where the original stands.
        root->transform().setLocalPosition(wp);
        root->transform().setLocalRotation(wr);
    }
    if (parent && parent->isDestroyed()) parent = nullptr;
    GameObject* placed = EngineAccess::place(std::move(root), parent, nullptr);
    if (placed && parent && worldPositionStays) {
        // The world pose is set again after placing, because the local values written above were
        // world values and mean another place once the copy has a parent.
        placed->transform().setPosition(wp);
        placed->transform().setRotation(wr);
    }
    return placed;
}

namespace detail {
std::shared_ptr<Template> loadTemplateForField(const std::string& address) {
    std::string err;
    // Passing err keeps load from logging, so a failure is logged once, here, and the field's
    // reader gets null.
    auto t = Template::load(address, &err);
    if (!t) Log::error("template " + err);
    return t;
}
} // namespace detail

// A template is written as the address or name it was made from, not as its content; an empty
// pointer becomes JSON null.
Json FieldCodec<std::shared_ptr<Template>>::write(const std::shared_ptr<Template>& t) {
    if (!t) return nullptr;
    return t->source();
}

} // namespace kestle
