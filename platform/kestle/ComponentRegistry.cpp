/*
 * Stores component classes by name and by type, and reads and writes some of their field values as
 * JSON. Declarations go through add(); a lookup first makes sure the built-ins are declared, then
 * completes the entry's description before returning it. Creation and naming are built on those
 * lookups. The field helpers report bad input by throwing FieldError through fieldTypeError.
 */
#include "platform/kestle/ComponentRegistry.h"

#include "platform/kestle/GameObject.h"
#include "platform/kestle/JsonRead.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Transform.h"

#include <map>
#include <mutex>

namespace kestle {
namespace detail {
void declareBuiltinComponents();
}
namespace {
struct Entry {
    ClassInfo info;
    std::function<void(ClassInfo&)> describe;
    bool described = false;
};
struct Registry {
    // Recursive because ready() runs describe with the lock held, and describe may look up another
    // class on the same thread.
    std::recursive_mutex mu; // declarations run during static start-up, lookups later
    // Owns the entries, while byType points at the same ones. The transparent comparator lets
    // find() search with a string_view without building a string.
    std::map<std::string, std::unique_ptr<Entry>, std::less<>> byName;
    std::map<std::type_index, Entry*> byType;
};
Registry& reg() {
    static Registry r;
    return r;
}
// The engine's own components are declared from one function, called on first lookup,
// so they are always linked in.
void ensureBuiltins() {
    static bool done = false;
    if (done) return;
    // Set before declaring, so a lookup made during the declarations returns here instead of
    // starting them again.
    done = true;
    detail::declareBuiltinComponents();
}
// Completes an entry on first use; describing lazily lets classes be declared in whatever order
// static start-up runs.
const ClassInfo* ready(Entry* e) {
    if (!e) return nullptr;
    if (!e->described) {
        e->described = true; // set first: a base<Self>() inside describe must not recurse
        e->describe(e->info);
    }
    return &e->info;
}
} // namespace

namespace detail {
std::string shortClassName(std::string_view q) {
    auto pos = q.rfind("::");
    return std::string(pos == std::string_view::npos ? q : q.substr(pos + 2));
}
} // namespace detail

bool ComponentRegistry::add(std::string name, std::type_index type, std::function<std::shared_ptr<Component>()> factory,
                            std::function<bool(const Component&)> isInstance, std::function<void(ClassInfo&)> describe) {
    auto& r = reg();
    std::lock_guard lk(r.mu);
    auto e = std::make_unique<Entry>();
    e->info.name = name;
    e->info.type = type;
    e->info.factory = std::move(factory);
    e->info.isInstance = std::move(isInstance);
    e->describe = std::move(describe);
    Entry* raw = e.get();
    r.byName[name] = std::move(e); // a later declaration of a name wins
    r.byType[type] = raw;
    return true;
}

const ClassInfo* ComponentRegistry::find(std::string_view name) {
    ensureBuiltins();
    auto& r = reg();
    std::lock_guard lk(r.mu);
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : ready(it->second.get());
}

const ClassInfo* ComponentRegistry::find(std::type_index type) {
    ensureBuiltins();
    auto& r = reg();
    std::lock_guard lk(r.mu);
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : ready(it->second);
}

std::shared_ptr<Component> ComponentRegistry::create(std::string_view name) {
    auto* info = find(name);
    if (!info || !info->factory) return nullptr;
    // find() has released its lock by now, so the factory does not run under it.
    return info->factory();
}

std::string ComponentRegistry::nameOf(const Component& c) {
    // typeid gives the object's actual class, so a Camera passed as a Component yields "Camera".
    // An undeclared subclass yields "", not its base's name.
    auto* info = find(std::type_index(typeid(c)));
    return info ? info->name : std::string();
}

std::vector<std::string> ComponentRegistry::names() {
    ensureBuiltins();
    auto& r = reg();
    std::lock_guard lk(r.mu);
    std::vector<std::string> out;
    // Names come out sorted, since the map is ordered, and listing them does not trigger any
    // describe step.
    for (auto& [n, e] : r.byName) out.push_back(n);
    return out;
}

// ---- field helpers --------------------------------------------------------------
namespace detail {
// Always throws; referencePath and parseColor end with this call and have no return after it. Long
// values are cut to 57 characters plus "...", 60 in all.
void fieldTypeError(const char* want, const Json& j) {
    std::string shown = j.dump();
    if (shown.size() > 60) shown = shown.substr(0, 57) + "...";
    throw FieldError(std::string("expected ") + want + ", got " + shown);
}

std::string referencePath(const Json& j) {
    if (j.is_string()) return j.get<std::string>();
    if (j.is_object() && j.contains("ref") && j["ref"].is_string()) return j["ref"].get<std::string>();
    fieldTypeError("a reference (\"path\" or {\"ref\": \"path\"})", j);
}

Component* componentByName(GameObject& o, const std::string& className) { return o.getComponent(className); }

// Writes the object's name under "ref", a form referencePath accepts. Null, and objects that are
// neither a GameObject nor a Component, become JSON null.
Json describeReference(const Object* o) {
    if (!o) return nullptr;
    if (auto* g = dynamic_cast<const GameObject*>(o)) return Json{{"ref", g->name()}};
    if (auto* c = dynamic_cast<const Component*>(o)) return Json{{"ref", c->name()}, {"component", c->className()}};
    return nullptr;
}

Color parseColor(const Json& j) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // Reads two hex digits starting at i. The length checks below run before it is called,
        // which keeps s[k] in range.
        auto hex = [&](size_t i) -> float {
            unsigned v = 0;
            for (size_t k = i; k < i + 2; ++k) {
                char ch = s[k];
                v *= 16;
                if (ch >= '0' && ch <= '9') v += ch - '0';
                else if (ch >= 'a' && ch <= 'f') v += ch - 'a' + 10;
                else if (ch >= 'A' && ch <= 'F') v += ch - 'A' + 10;
                else fieldTypeError("a colour \"#RRGGBB\" or \"#RRGGBBAA\"", j);
            }
            return static_cast<float>(v) / 255.0f;
        };
        // "#FF8000" gives red 1, green 128/255 (about 0.502), blue 0 and full alpha.
        if (s.size() == 7 && s[0] == '#') return {hex(1), hex(3), hex(5), 1.0f};
        if (s.size() == 9 && s[0] == '#') return {hex(1), hex(3), hex(5), hex(7)};
        fieldTypeError("a colour \"#RRGGBB\" or \"#RRGGBBAA\"", j);
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha starts at 1, so a three-element array is opaque. Numbers are not clamped, which
        // leaves room for HDR values.
        float v[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            auto n = jsonReal<float>(j[i]);
            if (!n) fieldTypeError("a colour [r, g, b(, a)]", j);
            v[i] = *n;
        }
        return {v[0], v[1], v[2], v[3]};
    }
    fieldTypeError("a colour [r, g, b(, a)] or \"#RRGGBB\"", j);
}
} // namespace detail

// The array length picks the form: three numbers are Euler degrees, four a quaternion. q is
// assigned only after every number has parsed, so a failed read leaves it unchanged.
void FieldCodec<glm::quat>::read(glm::quat& q, const Json& j, FieldContext&) {
    if (j.is_array() && j.size() == 3) {
        glm::vec3 e;
        for (int i = 0; i < 3; ++i) {
            auto n = jsonReal<float>(j[i]);
            if (!n) detail::fieldTypeError("Euler degrees [x, y, z]", j);
            e[i] = *n;
        }
        q = rotation::fromEuler(e);
        return;
    }
    if (j.is_array() && j.size() == 4) {
        float v[4];
        for (int i = 0; i < 4; ++i) {
            auto n = jsonReal<float>(j[i]);
            if (!n) detail::fieldTypeError("a quaternion [x, y, z, w]", j);
            v[i] = *n;
        }
        // JSON order is x, y, z, w but the glm constructor takes w first, hence v[3] in front.
        // Normalising turns [0, 0, 0, 2] into the identity rotation.
        q = glm::normalize(glm::quat(v[3], v[0], v[1], v[2]));
        return;
    }
    detail::fieldTypeError("Euler degrees [x, y, z] or a quaternion [x, y, z, w]", j);
}

// Uses the four-number form, so reading it back involves no Euler conversion.
Json FieldCodec<glm::quat>::write(const glm::quat& q) { return Json::array({q.x, q.y, q.z, q.w}); }

} // namespace kestle
