/*
 * Carries commands to the SDK middleware as JSON text and routes its replies to the parser
 * registered for their "cmd". init creates the one persistent behaviour and connects the
 * middleware's response callback; replies arriving there or through the four engine-message
 * methods meet in recieveFromSdk. That method checks the envelope, looks the command up in the
 * shared registry and passes on the "data" text. Handlers should be registered before their
 * replies can arrive, because a reply without a parser is logged and dropped, not kept.
 */
#include "services/sdk/SdkBridge.h"

#include "services/sdk/SdkLogMask.h"

#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/JsonRead.h"
#include "platform/kestle/Log.h"
#include "qksdk/Reflecter/QKSdkMiddleware.h"

using QKSDK::Reflecter::QKSdkMiddleware;

KESTLE_COMPONENT(SdkBridge) {}

namespace {
const char* const kNoCmd = "SDKBridge.recieveFromSdk:消息没有cmd字段.";
const char* const kNoData = "SDKBridge.recieveFromSdk:消息没有data字段.";
const char* const kNoCallback = "SDKBridge.recieveFromSdk can't find callback with cmd: ";
const char* const kRegistered = "the cmd has registed:";
} // namespace

// The text passes through the mask first, since a reply that fails to map may still hold user ids
// or redeem codes.
void SdkBridgeDetail::logParseFailure(const std::string& text, const std::string& what) {
    kestle::Log::error("解析[" + SdkLogMask::maskJsonText(text) + "]失败 " + what);
}

kestle::Json SdkBridge::MSG_STRUCT::toJson() const {
    kestle::Json j = kestle::Json::object();
    j["cmd"] = cmd;
    j["data"] = data;
    return j;
}

std::map<std::string, std::shared_ptr<SdkBridge::ParserBase>>& SdkBridge::_callbacks() {
    // Built on first use, so a registration made during static initialisation in another source
    // file still finds a constructed map.
    static std::map<std::string, std::shared_ptr<ParserBase>> callbacks;
    return callbacks;
}

void SdkBridge::init() {
    if (Inst) return;
    auto* obj = kestle::GameObject::create(OBJECT_NAME);
    // Inst stays empty on this path, so a later init tries again.
    if (!obj) {
        kestle::Log::error("SdkBridge.init: no engine is running; the SDK channel is not set up");
        return;
    }
    kestle::dontDestroyOnLoad(obj);
    Inst = kestle::Handle<SdkBridge>(obj->addComponent<SdkBridge>());
    // The receiver is set before the middleware starts, so a reply sent during start-up has
    // somewhere to go.
    QKSdkMiddleware::respone([](const std::string& json) { recieveFromSdk(json); });
    QKSdkMiddleware::initQksdk();
}

bool SdkBridge::isAllowStartGame() { return QKSdkMiddleware::isAllowStartGame(); }

void SdkBridge::onCreated() {
    registerMethod("js2kestle", [this](const std::string& s) { js2kestle(s); });
    registerMethod("android2kestle", [this](const std::string& s) { android2kestle(s); });
    registerMethod("ios2kestle", [this](const std::string& s) { ios2kestle(s); });
    registerMethod("cs2kestle", [this](const std::string& s) { cs2kestle(s); });
}

std::string SdkBridge::buildMessage(const std::string& cmd, const kestle::Json& data) {
    return MSG_STRUCT{cmd, data}.toJson().dump();
}

void SdkBridge::sendToSdk(const std::string& cmd, const kestle::Json& data) {
    QKSdkMiddleware::request(buildMessage(cmd, data), nullptr);
}

void SdkBridge::registerParser(const std::string& cmd, std::shared_ptr<ParserBase> parser) {
    // registerCmd passes null here when it was given an empty handler, so such a path stays
    // unregistered and free for a later call.
    if (!parser) {
        kestle::Log::error("SdkBridge.registerCmd: no handler given for " + cmd);
        return;
    }
    auto& callbacks = _callbacks();
    if (callbacks.count(cmd)) {
        kestle::Log::warning(kRegistered + cmd);
        return;
    }
    callbacks.emplace(cmd, std::move(parser));
}

bool SdkBridge::hasCmd(const std::string& cmd) { return _callbacks().count(cmd) != 0; }

std::shared_ptr<SdkBridge::ParserBase> SdkBridge::findParser(const std::string& cmd) {
    auto it = _callbacks().find(cmd);
    return it == _callbacks().end() ? nullptr : it->second;
}

void SdkBridge::recieveFromSdk(const std::string& jsonStr) {
    kestle::Json doc;
    if (std::string why; !kestle::parseJson(jsonStr, doc, &why)) {
        kestle::Log::error("解析sdk消息失败:" + SdkLogMask::maskParseError(why));
        kestle::Log::error(SdkLogMask::maskJsonText(jsonStr));
        return;
    }
    if (!doc.is_object() || !doc.contains("cmd")) {
        kestle::Log::error(kNoCmd);
        return;
    }
    // The contains test must come first: on a non-const document, operator[] would insert a
    // missing "data". A null counts as missing, so {"cmd":"/c/x","data":null} is dropped.
    if (!doc.contains("data") || doc["data"].is_null()) {
        kestle::Log::error(kNoData);
        return;
    }
    const auto& cmdValue = doc["cmd"];
    if (!cmdValue.is_string()) {
        kestle::Log::error(std::string("SDKBridge.recieveFromSdk: cmd is not a text (") + cmdValue.type_name() +
                           "), message dropped");
        return;
    }
    const std::string cmd = cmdValue.get<std::string>();
    // Hold the parser: a handler may register more paths while it runs.
    auto parser = findParser(cmd);
    if (!parser) {
        kestle::Log::warning(kNoCallback + cmd);
        return;
    }
    // Nothing thrown by a parser or handler reaches the middleware. A mapping failure is logged
    // twice: by the parser with the masked text, then here with its command.
    try {
        parser->parse(doc["data"].dump());
    } catch (const std::exception& e) {
        kestle::Log::error("执行cmd:[" + cmd + "]异常");
        kestle::Log::error(e.what());
    } catch (...) {
        kestle::Log::error("执行cmd:[" + cmd + "]异常");
        kestle::Log::error("unknown exception");
    }
}

void SdkBridge::resetForTest() {
    Inst.reset();
    _callbacks().clear();
}
