/*
 * Passes SDK calls to a replaceable web host and matches the host's later answers to the waiting
 * callbacks. Init and ReadFile store their callbacks under a fresh id and hand that id to the
 * host; InitCallback and ReadFileCallback parse the answer, find the id and run the callback. An
 * answer is JSON in two layers: an envelope, whose res member is itself a JSON text. The handler
 * and the host live in one static pair, created on first use.
 */
#include "qksdk/Wasm/QKSdkHandler.h"

#include "platform/kestle/JsonRead.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Random.h"

#include "platform/kestle/Json.h"

#include <charconv>

namespace QKSDK::Wasm {
namespace {

// Both members start non-null and setHost replaces null with a default host, so host() can
// dereference without a check.
struct Statics {
    std::shared_ptr<QKSdkHandler> instance = std::make_shared<QKSdkHandler>();
    std::shared_ptr<QKWebHost> host = std::make_shared<QKWebHost>();
};
Statics& statics() {
    static Statics s;
    return s;
}

std::string floatText(float v) {
    char buf[32];
    // to_chars writes the shortest text that reads back as the same float, so 0.25 gives "0.25"
    // whatever the locale.
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, p) : std::to_string(v);
}

// Reads the host's answer envelope; a malformed one is logged and gives nothing.
std::optional<QKJSCallback> readCallback(const std::string& msg, const char* where) {
    try {
        nlohmann::json j;
        if (std::string why; !kestle::parseJson(msg, j, &why)) throw std::runtime_error(why);
        QKJSCallback cb;
        if (!j.is_object()) throw std::runtime_error("not an object");
        // An absent member becomes "", but one of another type, such as a numeric callbackId,
        // throws and the whole envelope is ignored.
        cb.callbackId = j.value("callbackId", "");
        cb.type = j.value("type", "");
        cb.res = j.value("res", "");
        return cb;
    } catch (const std::exception& e) {
        kestle::Log::warning(QKSdkHandler::TAG + ": " + where + " ignored an unreadable answer: " + e.what());
        return std::nullopt;
    }
}

// Parses the inner text, for example {"bSuccess":true}; anything but an object is logged and gives
// nothing.
std::optional<nlohmann::json> readRes(const std::string& res, const char* where) {
    try {
        nlohmann::json j;
        if (kestle::parseJson(res, j) && j.is_object()) return j;
    } catch (const std::exception&) {
    }
    kestle::Log::warning(QKSdkHandler::TAG + ": " + where + " ignored an unreadable result: " + res);
    return std::nullopt;
}

// A missing or non-boolean member counts as false, so the number 1 is not success.
bool boolMember(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() && it->get<bool>();
}
std::string textMember(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

// QKBridge keeps only a weak reference; the static pair is what keeps the handler alive.
void QKSdkHandler::Init() { QKBridge::Instance(statics().instance); }
std::shared_ptr<QKSdkHandler> QKSdkHandler::Instance() { return statics().instance; }
void QKSdkHandler::setHost(std::shared_ptr<QKWebHost> h) {
    statics().host = h ? std::move(h) : std::make_shared<QKWebHost>();
}
QKWebHost& QKSdkHandler::host() { return *statics().host; }
// Pending callbacks go with the old handler once nothing else owns it, and Init() must run again
// before QKBridge sees the new one.
void QKSdkHandler::resetForTest() { statics() = Statics{}; }

template <class T>
std::string QKSdkHandler::GetCallbackId(const std::map<std::string, T>& table) {
    // A random float plus the number of pending calls, stepped on until it is free: two
    // calls never share an id even when the random values coincide.
    size_t n = table.size();
    // With one pending call and a drawn value of 0.25 the id is "1.25"; if that is taken, the next
    // try draws again and adds 2.
    while (true) {
        std::string id = floatText(kestle::Random::value() + static_cast<float>(n));
        if (!table.contains(id)) return id;
        ++n;
    }
}

void QKSdkHandler::Init(std::function<void(bool)> initAction, std::function<void(const std::string&)> responseAction) {
    if (!InitOptionList) InitOptionList = std::make_unique<std::map<std::string, InitOption>>();
    std::string id = GetCallbackId(*InitOptionList);
    (*InitOptionList)[id] = InitOption{std::move(initAction), std::move(responseAction)};
    // Called after the entry is stored, so a host that answers from within QK_Init finds it.
    host().QK_Init(id);
}

void QKSdkHandler::Request(const std::string& cmd) { host().QK_Request(cmd); }

void QKSdkHandler::ReadFile(const std::string& file, std::function<void(const std::string&)> action) {
    if (!ReadFileOptionList) ReadFileOptionList = std::make_unique<std::map<std::string, ReadFileOption>>();
    std::string id = GetCallbackId(*ReadFileOptionList);
    (*ReadFileOptionList)[id] = ReadFileOption{file, std::move(action)};
    host().QK_ReadFile(nlohmann::json{{"file", file}}.dump(), id);
}

void QKSdkHandler::WriteFile(const std::string& file, const std::string& data) { host().QK_WriteFile(file, data); }
void QKSdkHandler::DeleteFile(const std::string& file) { host().QK_DeleteFile(file); }
std::string QKSdkHandler::GetOutConfig() { return host().QK_Config(); }

void QKSdkHandler::InitCallback(const std::string& msg) {
    kestle::Log::info("InitCallback:" + msg);
    // A null table means Init was never called with callbacks, so no id could match.
    if (msg.empty() || !InitOptionList) return;
    auto cb = readCallback(msg, "InitCallback");
    if (!cb) return;
    auto it = InitOptionList->find(cb->callbackId);
    if (it == InitOptionList->end()) return;
    if (cb->type == "init") {
        auto res = readRes(cb->res, "InitCallback");
        // An unreadable result leaves the init callback in place, so a later answer can still
        // deliver it.
        if (!res) return;
        auto init = std::move(it->second.init);
        // A moved-from std::function has an unspecified state. Clearing it makes a second "init"
        // answer do nothing and lets the check at the end see it as used.
        it->second.init = nullptr;
        bool ok = boolMember(*res, "bSuccess");
        if (init) init(ok);
    } else if (cb->type == "response") {
        auto res = readRes(cb->res, "InitCallback");
        if (!res) return;
        // Copy: the callback stays for every later answer.
        auto response = it->second.response;
        if (response) response(textMember(*res, "response"));
    } else {
        return;
    }
    // The callbacks may have registered or answered other entries: look the id up again.
    it = InitOptionList->find(cb->callbackId);
    // The entry goes only when both callbacks are empty: without a response callback that is right
    // after the init answer, with one the entry stays.
    if (it != InitOptionList->end() && !it->second.init && !it->second.response) InitOptionList->erase(it);
}

void QKSdkHandler::ReadFileCallback(const std::string& msg) {
    if (msg.empty() || !ReadFileOptionList) return;
    auto cb = readCallback(msg, "ReadFileCallback");
    // A bad envelope names no usable id, so the read stays pending.
    if (!cb) return;
    auto it = ReadFileOptionList->find(cb->callbackId);
    if (it == ReadFileOptionList->end()) return;
    auto res = readRes(cb->res, "ReadFileCallback");
    // Taken out before the erase destroys the entry. With the entry gone first, the action can
    // start another read without touching this one.
    auto action = std::move(it->second.action);
    ReadFileOptionList->erase(it); // one answer per read
    // An unreadable result still ends the read, but the action is not called; a readable one
    // without a "result" text passes "".
    if (res && action) action(textMember(*res, "result"));
}

} // namespace QKSDK::Wasm
