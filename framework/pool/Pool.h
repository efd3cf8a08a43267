// The process-wide object pool: last-in-first-out stacks of reusable objects, one per
// class (get / put) or per text key (getByKey / putByKey). The pool never shows, hides
// or resets what it holds; callers reset what they get.
//
//   auto e = Pool::Inst().getByKey<ItemChangeEvent>("ItemChangeEvent", true);
//   ...
//   Pool::Inst().putByKey("ItemChangeEvent", e);
//
// Plain records are held strongly. Engine objects (kestle::Object and derived) belong to
// their scene tree, so the pool holds them by weak handle: one the engine destroyed is
// skipped when handed out. An object already waiting in a stack is not pushed again, so
// a double put cannot hand one object to two users.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/kestle/Log.h"
#include "platform/kestle/Object.h"

class Pool {
public:
    static Pool& Inst();
    // Tests: drops every stack.
    static void reset();

    template <class T>
    std::shared_ptr<T> get(bool autoCreate = false) { return pop<T>(classStack<T>(false), autoCreate); }

    template <class T>
    std::shared_ptr<T> getByKey(const std::string& key, bool autoCreate = false) {
        return pop<T>(keyStack(key, false), autoCreate);
    }

    template <class T>
    void put(const std::shared_ptr<T>& obj) { push<T>(*classStack<T>(true), obj, typeid(T).name()); }

    // An empty key is ignored.
    template <class T>
    void putByKey(const std::string& key, const std::shared_ptr<T>& obj) {
        if (key.empty()) return;
        push<T>(*keyStack(key, true), obj, key);
    }

    // Pops every object of the stack, most recent first, into onClear.
    template <class T>
    void clear(const std::function<void(std::shared_ptr<T>)>& onClear) { drain<T>(classStack<T>(false), onClear); }
    template <class T>
    void clearByKey(const std::string& key, const std::function<void(std::shared_ptr<T>)>& onClear) {
        drain<T>(keyStack(key, false), onClear);
    }

    // Waiting objects of a stack (dead engine objects included).
    template <class T>
    size_t count() { auto* s = classStack<T>(false); return s ? s->size() : 0; }
    size_t countByKey(const std::string& key) { auto* s = keyStack(key, false); return s ? s->size() : 0; }

    void debugInfo() {}

private:
    struct Entry {
        std::shared_ptr<void> strong;   // plain records
        std::weak_ptr<void> weak;       // engine objects
        std::type_index type = typeid(void);
        const void* raw = nullptr;      // identity, for the double-put check
    };
    using Stack = std::vector<Entry>;

    template <class T>
    Stack* classStack(bool create) {
        auto it = byClass_.find(typeid(T));
        if (it != byClass_.end()) return &it->second;
        return create ? &byClass_[typeid(T)] : nullptr;
    }
    Stack* keyStack(const std::string& key, bool create) {
        auto it = byKey_.find(key);
        if (it != byKey_.end()) return &it->second;
        return create ? &byKey_[key] : nullptr;
    }

    template <class T>
    static std::shared_ptr<T> alive(const Entry& e) {
        if (e.type != std::type_index(typeid(T))) return nullptr;
        if constexpr (std::is_base_of_v<kestle::Object, T>) {
            auto p = std::static_pointer_cast<T>(e.weak.lock());
            return (p && !p->isDestroyed()) ? p : nullptr;
        } else {
            return std::static_pointer_cast<T>(e.strong);
        }
    }

    template <class T>
    std::shared_ptr<T> pop(Stack* s, bool autoCreate) {
        while (s && !s->empty()) {
            Entry e = std::move(s->back());
            s->pop_back();
            if (auto p = alive<T>(e)) return p;
            if (e.type != std::type_index(typeid(T)))
                kestle::Log::error(std::string("Pool: a pooled object is not a ") + typeid(T).name() + ", dropped");
        }
        if (autoCreate) {
            if constexpr (std::is_default_constructible_v<T>) return std::make_shared<T>();
        }
        return nullptr;
    }

    template <class T>
    void push(Stack& s, const std::shared_ptr<T>& obj, const std::string& where) {
        if (!obj) return;
        for (const auto& e : s) {
            if (e.raw == obj.get() && alive<T>(e) == obj) {
                kestle::Log::warning("Pool: object put back twice into " + where + ", ignored");
                return;
            }
        }
        Entry e;
        e.type = typeid(T);
        e.raw = obj.get();
        if constexpr (std::is_base_of_v<kestle::Object, T>) e.weak = obj;
        else e.strong = obj;
        s.push_back(std::move(e));
    }

    template <class T>
    void drain(Stack* s, const std::function<void(std::shared_ptr<T>)>& onClear) {
        while (s && !s->empty()) {
            Entry e = std::move(s->back());
            s->pop_back();
            auto p = alive<T>(e);
            if (p && onClear) onClear(p);
        }
    }

    std::unordered_map<std::type_index, Stack> byClass_;
    std::unordered_map<std::string, Stack> byKey_;
};
