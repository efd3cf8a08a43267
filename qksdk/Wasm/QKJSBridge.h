// QKJSBridge: lets engine-side code hand a callback to a JavaScript host page and be
// called back later with typed values.
//
//   std::string key = QKJSBridge::registerCallback<std::string, int32_t>(
//       [](std::string name, int32_t score) { ... }, /*allTime*/ false);
//   // ... the key travels to the host with some request; the host answers with the
//   // engine message object "QKJSBridge", method "recieveFromJS":
//   //   {"key": "QKJSBridge_key:1", "values": ["ann", 12]}
//
// Keys are "QKJSBridge_key:" + 1, 2, 3 ... for the life of the bridge. Parameter types
// are std::string, int32_t, int64_t, double and bool, and a value must have exactly the
// declared kind (a JSON integer does not fill a double; one that fits 32 bits is an
// int32_t, a larger one an int64_t). A JSON null fills a text parameter with ""; for a
// number or boolean parameter it is refused ("args type not matching:null"), since
// there is no value to pass. Every refusal logs a warning and leaves the callback
// registered; a one-time callback (allTime false) is removed after its call.
//
// Velk2JavaScript: an empty behaviour some scenes carry for the web build.
#pragma once
#include "platform/kestle/Component.h"
#include "platform/kestle/Object.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace QKSDK::Wasm {

class QKJSBridge : public kestle::Behaviour {
public:
    static inline const std::string TAG = "QKJSBridge";
    static inline const std::string OBJECT_NAME = "QKJSBridge";
    static inline const std::string KEY_PREFIX = "QKJSBridge_key:";

    // One plain value from the host; monostate is JSON null.
    using Value = std::variant<std::monostate, std::string, int32_t, int64_t, double, bool>;
    enum class ParamType { Text, Int32, Int64, Double, Bool };

    struct JSBridgeItem {
        std::string key;
        bool allTime = false;
        std::vector<ParamType> types;
        std::function<void(const std::vector<Value>&)> action;
    };

    static inline kestle::Handle<QKJSBridge> Instance;

    int code = 0;
    std::map<std::string, JSBridgeItem> callBackDic;

    static void startWork();

    // Up to four parameters; give the types explicitly: registerCallback<int32_t>(fn, true).
    template <class... A>
    static std::string registerCallback(std::type_identity_t<std::function<void(A...)>> action, bool allTime) {
        static_assert(sizeof...(A) <= 4, "QKJSBridge callbacks take at most four parameters");
        JSBridgeItem item;
        item.allTime = allTime;
        item.types = {typeOf<A>()...};
        item.action = [fn = std::move(action)](const std::vector<Value>& values) {
            invoke<A...>(fn, values, std::index_sequence_for<A...>{});
        };
        return store(std::move(item));
    }
    static void removeCallback(const std::string& key);

    void recieveFromJS(const std::string& jsonStr);

    void onCreated() override;

private:
    static std::string store(JSBridgeItem item);

    template <class T>
    static constexpr ParamType typeOf() {
        if constexpr (std::is_same_v<T, std::string>) return ParamType::Text;
        else if constexpr (std::is_same_v<T, int32_t>) return ParamType::Int32;
        else if constexpr (std::is_same_v<T, int64_t>) return ParamType::Int64;
        else if constexpr (std::is_same_v<T, double>) return ParamType::Double;
        else {
            static_assert(std::is_same_v<T, bool>, "QKJSBridge parameter types: std::string, int32_t, int64_t, double, bool");
            return ParamType::Bool;
        }
    }
    template <class T>
    static T valueAs(const Value& v) {
        if constexpr (std::is_same_v<T, std::string>) {
            if (std::holds_alternative<std::monostate>(v)) return std::string();
        }
        return std::get<T>(v);
    }
    template <class... A, size_t... I>
    static void invoke(const std::function<void(A...)>& fn, const std::vector<Value>& values, std::index_sequence<I...>) {
        fn(valueAs<A>(values[I])...);
    }
};

class Velk2JavaScript : public kestle::Behaviour {};

} // namespace QKSDK::Wasm
