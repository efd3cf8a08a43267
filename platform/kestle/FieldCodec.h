// How a component field is written in templates and scenes, and how it is copied when a
// live object is cloned. FieldCodec<T> has three static functions:
//   read(T&, const Json&, FieldContext&)   (throws FieldError on a bad value)
//   write(const T&) -> Json
//   copy(const T& src, T& dst, const CloneMap&)
//
// Forms: bool, integers, floats, texts and enums (as integers) as themselves; glm
// vectors and Color as arrays ([x, y, z], [r, g, b] or [r, g, b, a]) or "#RRGGBB[AA]";
// glm::quat as Euler degrees [x, y, z] or [x, y, z, w]; std::vector as arrays;
// std::shared_ptr<Template> as a template address; Handle<GameObject> and Handle<C> as
// a reference "path" or {"ref": "path"} (the path of names from the template's root
// object, "." for the root itself; in scenes the first name is the root object), null
// for none. References are resolved after the whole tree is built, and a clone points
// them at the copies when they point inside the cloned tree.
#pragma once
#include "platform/kestle/Color.h"
#include "platform/kestle/Json.h"
#include "platform/kestle/JsonRead.h"
#include "platform/kestle/Object.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace kestle {

class GameObject;
class Component;
class Template;

struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Original object or component -> its copy, while cloning.
using CloneMap = std::unordered_map<const Object*, Object*>;

// Passed to every read while a template or scene is built.
struct FieldContext {
    // Finds an object of the tree being built by reference path; null when absent.
    std::function<GameObject*(const std::string& path)> resolve;
    // Work run once the whole tree exists (reference binding).
    std::vector<std::function<void()>> deferred;
};

namespace detail {
std::shared_ptr<Template> loadTemplateForField(const std::string& address);
Component* componentByName(GameObject& o, const std::string& className);
std::string referencePath(const Json& j);
[[noreturn]] void fieldTypeError(const char* want, const Json& j);
Color parseColor(const Json& j);
Json describeReference(const Object* o);
template <class C> C* componentOn(GameObject& o);
} // namespace detail

template <class T, class Enable = void> struct FieldCodec;

template <class T> struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T>>> {
    static void read(T& v, const Json& j, FieldContext&) {
        if constexpr (std::is_same_v<T, bool>) {
            if (j.is_boolean()) v = j.get<bool>();
            else if (j.is_number_integer()) v = j != 0;
            else detail::fieldTypeError("a boolean", j);
        } else {
            // Integer fields take JSON integers in their range, float fields any number in
            // theirs: anything else would be an undefined conversion.
            auto n = jsonNumber<T>(j);
            if (!n) detail::fieldTypeError(std::is_floating_point_v<T> ? "a number in range" : "an integer in range", j);
            v = *n;
        }
    }
    static Json write(const T& v) { return v; }
    static void copy(const T& s, T& d, const CloneMap&) { d = s; }
};

template <class T> struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void read(T& v, const Json& j, FieldContext&) {
        auto n = jsonInteger<std::underlying_type_t<T>>(j);
        if (!n) detail::fieldTypeError("an integer in range", j);
        v = static_cast<T>(*n);
    }
    static Json write(const T& v) { return static_cast<std::underlying_type_t<T>>(v); }
    static void copy(const T& s, T& d, const CloneMap&) { d = s; }
};

template <> struct FieldCodec<std::string> {
    static void read(std::string& v, const Json& j, FieldContext&) {
        if (j.is_null()) v.clear();
        else if (j.is_string()) v = j.get<std::string>();
        else detail::fieldTypeError("a text", j);
    }
    static Json write(const std::string& v) { return v; }
    static void copy(const std::string& s, std::string& d, const CloneMap&) { d = s; }
};

template <int N> struct VecCodec {
    using V = glm::vec<N, float, glm::defaultp>;
    static void read(V& v, const Json& j, FieldContext&) {
        if (!j.is_array() || j.size() != static_cast<size_t>(N)) detail::fieldTypeError(N == 2 ? "[x, y]" : N == 3 ? "[x, y, z]" : "[x, y, z, w]", j);
        for (int i = 0; i < N; ++i) {
            auto n = jsonReal<float>(j[i]);
            if (!n) detail::fieldTypeError("numbers", j);
            v[i] = *n;
        }
    }
    static Json write(const V& v) {
        Json a = Json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
    static void copy(const V& s, V& d, const CloneMap&) { d = s; }
};
template <> struct FieldCodec<glm::vec2> : VecCodec<2> {};
template <> struct FieldCodec<glm::vec3> : VecCodec<3> {};
template <> struct FieldCodec<glm::vec4> : VecCodec<4> {};

template <> struct FieldCodec<glm::quat> {
    static void read(glm::quat& q, const Json& j, FieldContext& ctx);
    static Json write(const glm::quat& q);
    static void copy(const glm::quat& s, glm::quat& d, const CloneMap&) { d = s; }
};

template <> struct FieldCodec<Color> {
    static void read(Color& c, const Json& j, FieldContext&) { c = detail::parseColor(j); }
    static Json write(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
    static void copy(const Color& s, Color& d, const CloneMap&) { d = s; }
};

template <class E> struct FieldCodec<std::vector<E>> {
    static void read(std::vector<E>& v, const Json& j, FieldContext& ctx) {
        if (j.is_null()) {
            v.clear();
            return;
        }
        if (!j.is_array()) detail::fieldTypeError("a list", j);
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                FieldCodec<E>::read(v[i], j[i], ctx);
            } catch (const FieldError& e) {
                throw FieldError("[" + std::to_string(i) + "]: " + e.what());
            }
        }
    }
    static Json write(const std::vector<E>& v) {
        Json a = Json::array();
        for (auto& e : v) a.push_back(FieldCodec<E>::write(e));
        return a;
    }
    static void copy(const std::vector<E>& s, std::vector<E>& d, const CloneMap& m) {
        d.clear();
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) FieldCodec<E>::copy(s[i], d[i], m);
    }
};

template <> struct FieldCodec<std::shared_ptr<Template>> {
    static void read(std::shared_ptr<Template>& t, const Json& j, FieldContext&) {
        if (j.is_null()) {
            t.reset();
            return;
        }
        if (!j.is_string()) detail::fieldTypeError("a template address", j);
        t = detail::loadTemplateForField(j.get<std::string>());
        if (!t) throw FieldError("template \"" + j.get<std::string>() + "\" could not be loaded");
    }
    static Json write(const std::shared_ptr<Template>& t);
    static void copy(const std::shared_ptr<Template>& s, std::shared_ptr<Template>& d, const CloneMap&) { d = s; }
};

// References to objects and components of the same tree.
template <class T> struct FieldCodec<Handle<T>> {
    static void read(Handle<T>& h, const Json& j, FieldContext& ctx) {
        h.reset();
        if (j.is_null()) return;
        std::string path = detail::referencePath(j);
        std::string cls = j.is_object() && j.contains("component") && j["component"].is_string()
                              ? j["component"].template get<std::string>()
                              : std::string();
        // Bound once the tree is complete: later objects and their components exist then.
        Handle<T>* slot = &h;
        ctx.deferred.push_back([slot, resolve = ctx.resolve, path, cls] {
            GameObject* target = resolve ? resolve(path) : nullptr;
            if (!target) throw FieldError("reference \"" + path + "\" names no object of this tree");
            if constexpr (std::is_same_v<T, GameObject>) {
                *slot = Handle<GameObject>(target);
            } else {
                Component* c = cls.empty() ? static_cast<Component*>(detail::componentOn<T>(*target))
                                           : detail::componentByName(*target, cls);
                T* typed = dynamic_cast<T*>(c);
                if (!typed)
                    throw FieldError("reference \"" + path + "\": the object has no such component" +
                                     (cls.empty() ? std::string() : " \"" + cls + "\""));
                *slot = Handle<T>(typed);
            }
        });
    }
    static Json write(const Handle<T>& h) { return detail::describeReference(h.get()); }
    static void copy(const Handle<T>& s, Handle<T>& d, const CloneMap& m) {
        T* p = s.get();
        if (p) {
            auto it = m.find(static_cast<const Object*>(p));
            if (it != m.end()) {
                d = Handle<T>(static_cast<T*>(it->second));
                return;
            }
        }
        d = s;
    }
};

} // namespace kestle
