/*
 * Keeps callbacks under generated keys and runs them when the host sends a message naming a key.
 * Registration goes through store, which starts the bridge if needed; an answer goes through
 * recieveFromJS, which parses it, finds the entry, checks each value against the declared types
 * and only then calls. The single Instance owns both the counter and the table.
 */
#include "qksdk/Wasm/QKJSBridge.h"

#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/JsonRead.h"
#include "qksdk/Tools/QKLog.h"
#include "qksdk/Tools/QKTools.h"

#include <nlohmann/json.hpp>

namespace QKSDK::Wasm {

using Tools::QKLog;
using Tools::QKTools;
using Json = nlohmann::ordered_json;

KESTLE_COMPONENT(QKJSBridge) {}
KESTLE_COMPONENT(Velk2JavaScript) {}

void QKJSBridge::startWork() {
    QKLog::logInfo(TAG, "startWork");
    // One bridge holds the counter and the table, so a second call must not create another.
    if (Instance) return;
    kestle::GameObject* obj = kestle::GameObject::create(OBJECT_NAME);
    kestle::dontDestroyOnLoad(obj);
    Instance = kestle::Handle<QKJSBridge>(obj->addComponent<QKJSBridge>());
}

void QKJSBridge::onCreated() {
    // The host reaches the bridge by this text, so it must stay equal to the method name the host
    // sends.
    registerMethod("recieveFromJS", [this](const std::string& text) { recieveFromJS(text); });
}

std::string QKJSBridge::store(JSBridgeItem item) {
    if (!Instance) startWork();
    QKJSBridge& self = *Instance;
    // Counting up before use makes the first key end in 1. Removing a callback does not lower the
    // counter, so a late answer to an old key cannot reach a newer callback.
    ++self.code;
    item.key = KEY_PREFIX + std::to_string(self.code);
    // Copied before the item is moved into the table, since the key is still needed as index and
    // result.
    std::string key = item.key;
    self.callBackDic[key] = std::move(item);
    return key;
}

void QKJSBridge::removeCallback(const std::string& key) {
    if (Instance) Instance->callBackDic.erase(key);
}

namespace {

// The host's value as a plain value; false for arrays, objects and numbers beyond 64 bits.
bool toValue(const Json& j, QKJSBridge::Value& out) {
    if (j.is_null()) {
        out = std::monostate{};
        return true;
    }
    if (j.is_string()) {
        out = j.get<std::string>();
        return true;
    }
    if (j.is_boolean()) {
        out = j.get<bool>();
        return true;
    }
    switch (QKTools::numberKind(j)) {
    // The kind is settled before the cast: 12 becomes an int32_t, while 3000000000 does not fit
    // and becomes an int64_t.
    case QKTools::NumberKind::Int32: out = static_cast<int32_t>(j.get<int64_t>()); return true;
    case QKTools::NumberKind::Int64: out = j.get<int64_t>(); return true;
    case QKTools::NumberKind::Double: out = j.get<double>(); return true;
    default: return false;
    }
}

// The match is exact, with no widening between number kinds. Null matches no type here, so the
// caller handles it separately.
bool matches(const QKJSBridge::Value& v, QKJSBridge::ParamType t) {
    using P = QKJSBridge::ParamType;
    switch (t) {
    case P::Text: return std::holds_alternative<std::string>(v);
    case P::Int32: return std::holds_alternative<int32_t>(v);
    case P::Int64: return std::holds_alternative<int64_t>(v);
    case P::Double: return std::holds_alternative<double>(v);
    case P::Bool: return std::holds_alternative<bool>(v);
    }
    return false;
}

} // namespace

// With declared types Text and Int32, the values ["ann", 12] pass, while ["ann", 12.5] is refused
// because 12.5 is a Double.
void QKJSBridge::recieveFromJS(const std::string& jsonStr) {
    Json msg;
    if (!kestle::parseJson(jsonStr, msg) || !msg.is_object()) {
        QKLog::logWarning(TAG, "recieveFromJS not a JSON object:" + jsonStr);
        return;
    }
    const std::optional<std::string> key = QKTools::getStringValue(msg, "key");
    // A missing key takes the same path as an unknown one and is logged as "null".
    auto entry = key ? callBackDic.find(*key) : callBackDic.end();
    if (entry == callBackDic.end()) {
        QKLog::logWarning(TAG, "recieveFromJS not contain key:" + key.value_or("null"));
        return;
    }
    const Json* values = QKTools::GetJsonData(msg, "values");
    if (!values || !values->is_array()) {
        QKLog::logWarning(TAG, "recieveFromJS values:" + *key);
        return;
    }
    const JSBridgeItem& item = entry->second;
    // The stored action indexes the values by parameter position without a bounds check, so the
    // counts must be equal before the call.
    if (values->size() != item.types.size()) {
        QKLog::logWarning(TAG, "args size not matching:" + *key);
        return;
    }
    std::vector<Value> args;
    args.reserve(values->size());
    // All values are converted before the call, so a bad last value means the callback does not
    // run at all. The type check also keeps std::get in valueAs from throwing.
    for (size_t i = 0; i < values->size(); ++i) {
        const Json& raw = (*values)[i];
        Value v;
        const bool plain = toValue(raw, v);
        // Null has no value for a number or a boolean: refuse rather than pass a made-up one.
        const bool ok = plain && (std::holds_alternative<std::monostate>(v) ? item.types[i] == ParamType::Text
                                                                            : matches(v, item.types[i]));
        if (!ok) {
            QKLog::logWarning(TAG, "args type not matching:" + raw.dump());
            return;
        }
        args.push_back(std::move(v));
    }
    // Copy out first: the callback may register or remove keys.
    auto action = item.action;
    const bool allTime = item.allTime;
    const std::string k = *key;
    try {
        action(args);
    } catch (const std::exception& e) {
        // This returns before the erase, so a one-time callback that throws stays registered.
        QKLog::logError(TAG, "recieveFromJS callback failed:" + k + " " + e.what());
        return;
    }
    // Erases by key because the callback may already have removed its own entry, which would leave
    // the iterator invalid; erasing an absent key does nothing.
    if (!allTime) callBackDic.erase(k);
}

} // namespace QKSDK::Wasm
