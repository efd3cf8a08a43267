// The component registry: class names to factories and field descriptions, in place of
// reflection. Templates and scenes create components by name through it, and
// GameObject::getComponent("Name") uses it.
//
// Declare a class once, in its .cpp, next to its methods:
//
//   KESTLE_COMPONENT(CameraFollow) {
//       c.field("offset", &CameraFollow::offset);
//       c.field("target", &CameraFollow::target);     // Handle<Transform>: a reference
//   }
//   KESTLE_COMPONENT(stage01) { c.base<stageBase>(); } // inherits stageBase's fields
//
// The registered name is the class name without its namespace. A field's JSON form is
// given by FieldCodec<T> (FieldCodec.h): numbers, bools, texts, enums, vectors, colours,
// quaternions, lists, template addresses and references to objects and components of
// the same template.
#pragma once
#include "platform/kestle/Component.h"
#include "platform/kestle/FieldCodec.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Json.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace kestle {

struct FieldInfo {
    std::string name;
    // Reads the JSON value into the component; throws FieldError on a bad value.
    std::function<void(Component&, const Json&, FieldContext&)> read;
    std::function<Json(const Component&)> write;
    // Copies src's value into dst, remapping references into a cloned tree.
    std::function<void(const Component& src, Component& dst, const CloneMap&)> copy;
};

struct ClassInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::shared_ptr<Component>()> factory; // empty for abstract classes
    std::function<bool(const Component&)> isInstance;    // the class or one derived from it
    std::vector<FieldInfo> fields;
    const FieldInfo* field(std::string_view n) const {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
};

template <class T> class ClassBuilder;

class ComponentRegistry {
public:
    static const ClassInfo* find(std::string_view name);
    static const ClassInfo* find(std::type_index type);
    static std::shared_ptr<Component> create(std::string_view name);
    // The registered name of the component's own class ("" when not registered).
    static std::string nameOf(const Component& c);
    static std::vector<std::string> names();

    template <class T> static bool declare(std::string name, void (*describe)(ClassBuilder<T>&));

private:
    static bool add(std::string name, std::type_index type, std::function<std::shared_ptr<Component>()> factory,
                    std::function<bool(const Component&)> isInstance, std::function<void(ClassInfo&)> describe);
};

template <class T> class ClassBuilder {
public:
    using Self = T;
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    template <class V, class Owner> ClassBuilder& field(std::string name, V Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T> || std::is_same_v<Owner, T>);
        FieldInfo f;
        f.name = std::move(name);
        f.read = [member](Component& c, const Json& j, FieldContext& ctx) {
            FieldCodec<V>::read(static_cast<T&>(c).*member, j, ctx);
        };
        f.write = [member](const Component& c) { return FieldCodec<V>::write(static_cast<const T&>(c).*member); };
        f.copy = [member](const Component& s, Component& d, const CloneMap& m) {
            FieldCodec<V>::copy(static_cast<const T&>(s).*member, static_cast<T&>(d).*member, m);
        };
        replace(std::move(f));
        return *this;
    }
    // A field set through accessors.
    template <class V> ClassBuilder& property(std::string name, V (T::*getter)() const, void (T::*setter)(V)) {
        FieldInfo f;
        f.name = std::move(name);
        f.read = [getter, setter](Component& c, const Json& j, FieldContext& ctx) {
            std::decay_t<V> v = (static_cast<T&>(c).*getter)();
            FieldCodec<std::decay_t<V>>::read(v, j, ctx);
            (static_cast<T&>(c).*setter)(v);
        };
        f.write = [getter](const Component& c) { return FieldCodec<std::decay_t<V>>::write((static_cast<const T&>(c).*getter)()); };
        f.copy = [getter, setter](const Component& s, Component& d, const CloneMap&) {
            (static_cast<T&>(d).*setter)((static_cast<const T&>(s).*getter)());
        };
        replace(std::move(f));
        return *this;
    }
    template <class V> ClassBuilder& property(std::string name, const V& (T::*getter)() const, void (T::*setter)(const V&)) {
        FieldInfo f;
        f.name = std::move(name);
        f.read = [getter, setter](Component& c, const Json& j, FieldContext& ctx) {
            V v = (static_cast<T&>(c).*getter)();
            FieldCodec<V>::read(v, j, ctx);
            (static_cast<T&>(c).*setter)(v);
        };
        f.write = [getter](const Component& c) { return FieldCodec<V>::write((static_cast<const T&>(c).*getter)()); };
        f.copy = [getter, setter](const Component& s, Component& d, const CloneMap&) {
            (static_cast<T&>(d).*setter)((static_cast<const T&>(s).*getter)());
        };
        replace(std::move(f));
        return *this;
    }
    // Takes over the fields of a registered base class.
    template <class B> ClassBuilder& base() {
        static_assert(std::is_base_of_v<B, T>);
        if (auto* b = ComponentRegistry::find(std::type_index(typeid(B))))
            for (auto& f : b->fields) replace(f);
        return *this;
    }

private:
    void replace(FieldInfo f) {
        for (auto& g : info_.fields)
            if (g.name == f.name) {
                g = std::move(f);
                return;
            }
        info_.fields.push_back(std::move(f));
    }
    ClassInfo& info_;
};

namespace detail {
std::string shortClassName(std::string_view qualified);
}

template <class T> bool ComponentRegistry::declare(std::string name, void (*describe)(ClassBuilder<T>&)) {
    static_assert(std::is_base_of_v<Component, T>);
    std::function<std::shared_ptr<Component>()> factory;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        factory = [] { return std::static_pointer_cast<Component>(std::make_shared<T>()); };
    return add(std::move(name), std::type_index(typeid(T)), std::move(factory),
               [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; },
               [describe](ClassInfo& info) {
                   ClassBuilder<T> b(info);
                   if (describe) describe(b);
               });
}

} // namespace kestle

#define KESTLE_CAT_(a, b) a##b
#define KESTLE_CAT(a, b) KESTLE_CAT_(a, b)

// Declares a component class to the registry under `Name`, followed by a body that
// describes its fields through `c` (a ClassBuilder<Type>). The helper names carry a
// number unique in the translation unit (__COUNTER__), so several sources compiled as
// one unit do not clash.
#define KESTLE_COMPONENT_NAMED(Type, Name) KESTLE_COMPONENT_NAMED_(Type, Name, __COUNTER__)
#define KESTLE_COMPONENT_NAMED_(Type, Name, Id)                                                        \
    static void KESTLE_CAT(kestleDescribe_, Id)(::kestle::ClassBuilder<Type>&);                        \
    [[maybe_unused]] static const bool KESTLE_CAT(kestleDeclared_, Id) =                               \
        ::kestle::ComponentRegistry::declare<Type>(Name, &KESTLE_CAT(kestleDescribe_, Id));            \
    static void KESTLE_CAT(kestleDescribe_, Id)([[maybe_unused]] ::kestle::ClassBuilder<Type> & c)

// The same, registered under the class name without its namespace.
#define KESTLE_COMPONENT(Type) KESTLE_COMPONENT_NAMED(Type, ::kestle::detail::shortClassName(#Type))
