// SdkBridge: the game's end of the SDK command channel. Every request leaves through
// sendToSdk as one JSON text {"cmd", "data"} handed to the SDK middleware; every reply
// comes back as one text of the same shape and goes to the parser registered for its
// "cmd", which maps "data" strictly onto a record (SdkStruct) and calls the handler.
//
//   SdkBridge::init();                                    // once; later calls do nothing
//   SdkBridge::registerCmd<SdkStruct::R_shareResult>("/c/shareResult",
//       [](const SdkStruct::R_shareResult& r) { ... });
//   SdkBridge::sendToSdk("/c/openShare", SdkStruct::C_openShare{.userData = "x"});
//   SdkBridge::sendToSdk("/c/exitGame");                   // {"cmd":"/c/exitGame","data":null}
//
// A reply that cannot be routed (not JSON, no "cmd", no or null "data", no parser) or
// that does not fit its record is logged and dropped; a throwing handler is logged and
// later replies go on normally. Registrations live for the process and are never
// removed; a second registration of a path keeps the first.
//
// Hosts that deliver replies as engine messages address the object "SdkBridge" with the
// methods "js2kestle", "android2kestle", "ios2kestle" or "cs2kestle".
#pragma once
#include "services/sdk/SdkStruct.h"

#include "platform/kestle/Component.h"
#include "platform/kestle/Json.h"
#include "platform/kestle/Object.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

class SdkBridge : public kestle::Behaviour {
public:
    static inline const std::string OBJECT_NAME = "SdkBridge";

    // Takes the JSON text of a reply's "data".
    class ParserBase {
    public:
        virtual ~ParserBase() = default;
        virtual void parse(const std::string& text) = 0;
        // The record the data is mapped onto ("R_shareResult"; "Json" for a document).
        virtual std::string_view recordName() const = 0;
    };
    template <class T> class CallbackParser;

    // The envelope: {"cmd": <path>, "data": <value>}, in that order.
    struct MSG_STRUCT {
        std::string cmd;
        kestle::Json data;
        kestle::Json toJson() const;
    };

    // The single behaviour on the persistent object "SdkBridge"; empty until init.
    static inline kestle::Handle<SdkBridge> Inst;

    // Creates the object, points the middleware's response callback at the receive
    // entry and starts the middleware's bridge. Does nothing while Inst exists.
    static void init();
    static bool isAllowStartGame();

    // Registers a parser mapping the reply "data" of `cmd` onto T (a SdkStruct record,
    // or kestle::Json for the raw document). A path already registered keeps its first
    // parser (warning "the cmd has registed:" + path).
    // `onMappingFailed` (optional) is told the failure when a reply's data does not fit
    // T, for an owner that must not wait for a reply that will never reach its handler.
    template <class T>
    static void registerCmd(const std::string& cmd, std::function<void(const T&)> handler,
                            std::function<void(const std::string& error)> onMappingFailed = nullptr);

    // Sends one command; `data` is a record, a list, an object or null (the default).
    static void sendToSdk(const std::string& cmd, const kestle::Json& data = nullptr);
    // The text sendToSdk hands to the middleware.
    static std::string buildMessage(const std::string& cmd, const kestle::Json& data);

    static bool hasCmd(const std::string& cmd);
    // The parser of `cmd`, or null.
    static std::shared_ptr<ParserBase> findParser(const std::string& cmd);

    // Engine-message entries: each passes its text to the receive entry unchanged.
    void js2kestle(const std::string& jsonStr) { recieveFromSdk(jsonStr); }
    void android2kestle(const std::string& jsonStr) { recieveFromSdk(jsonStr); }
    void ios2kestle(const std::string& jsonStr) { recieveFromSdk(jsonStr); }
    void cs2kestle(const std::string& jsonStr) { recieveFromSdk(jsonStr); }

    void onCreated() override;

    // Test support: no behaviour, no registrations.
    static void resetForTest();

private:
    static void recieveFromSdk(const std::string& jsonStr);
    static void registerParser(const std::string& cmd, std::shared_ptr<ParserBase> parser);
    static std::map<std::string, std::shared_ptr<ParserBase>>& _callbacks();
};

namespace SdkBridgeDetail {
// Logs "解析[<text>]失败" and the failure (secrets in the text masked).
void logParseFailure(const std::string& text, const std::string& what);
template <class T> constexpr std::string_view recordName() {
    if constexpr (SdkStruct::detail::IsRecord<T>::value) return T::kRecordName;
    else return "Json";
}
} // namespace SdkBridgeDetail

template <class T> class SdkBridge::CallbackParser : public SdkBridge::ParserBase {
public:
    explicit CallbackParser(std::function<void(const T&)> callback,
                            std::function<void(const std::string&)> onMappingFailed = nullptr)
        : _callback(std::move(callback)), _onMappingFailed(std::move(onMappingFailed)) {}

    // Maps the text onto a new T and calls the handler; a mapping failure is logged and
    // rethrown (the handler is not called); a handler's exception propagates.
    void parse(const std::string& text) override {
        T record;
        try {
            record = SdkStruct::parseRecord<T>(text);
        } catch (const std::exception& e) {
            SdkBridgeDetail::logParseFailure(text, e.what());
            if (_onMappingFailed) _onMappingFailed(e.what());
            throw;
        }
        _callback(record);
    }
    std::string_view recordName() const override { return SdkBridgeDetail::recordName<T>(); }

private:
    std::function<void(const T&)> _callback;
    std::function<void(const std::string&)> _onMappingFailed;
};

template <class T>
void SdkBridge::registerCmd(const std::string& cmd, std::function<void(const T&)> handler,
                            std::function<void(const std::string& error)> onMappingFailed) {
    registerParser(cmd, handler ? std::make_shared<CallbackParser<T>>(std::move(handler), std::move(onMappingFailed))
                                : nullptr);
}
