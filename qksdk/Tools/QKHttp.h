// QKHttp: the in-process SDK's HTTP client, a behaviour on the persistent engine object
// "Main" (created when the game has none). Every operation makes exactly one attempt
// and reports to its callbacks on the main thread, in a later frame; callers that want
// another attempt start a new request. Transfers run on the engine's HTTP layer
// (kestle::HttpClient), so every request has a connect and a total time-out
// (kestle::HttpClient::settings()) and a stalled service cannot hold a caller for ever.
//
//   QKHttp::Init();
//   QKHttp::GetString(url, {{"gameid", "7"}}, [](const std::string& body) {...},
//                     [](const std::string& error) {...});
//
// Query assembly: keys and values are percent-encoded, and a base address that already
// holds a query gets "&" rather than a second "?". Success is decided by the transfer
// alone (no transport failure, no HTTP error status): the body is handed on as it is,
// and callers that expect JSON check it themselves.
#pragma once
#include "platform/kestle/Component.h"
#include "platform/kestle/Object.h"
#include "qksdk/Tools/QKTools.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kestle {
class HttpClient;
struct HttpRequest;
} // namespace kestle

namespace QKSDK::Tools {

class QKHttp : public kestle::Behaviour {
public:
    static inline const std::string TAG = "Tools/QKHttp";
    // Entries are used in the order they were added.
    using Params = std::vector<std::pair<std::string, std::string>>;
    using Headers = Params;
    using StringCallback = std::function<void(const std::string&)>;
    using DataCallback = std::function<void(const Bytes&)>;
    using ResultCallback = std::function<void(bool, const std::string&)>;
    using ProbeCallback = std::function<void(const std::string& url, const std::string& message)>;

    // Key byte modulus of the body scrambling, shared with the statistics service.
    static inline int TALLISOR_MODULUS = 131;

    // The one client; reads false before Init() and once its object is destroyed.
    static inline kestle::Handle<QKHttp> Inst;

    // Attaches the client to "Main" (once; a second call logs "QKHttp 已初始化").
    static void Init();

    // ---- pair form ----------------------------------------------------------------
    static void GetString(const std::string& url, StringCallback succ, StringCallback fail);
    static void GetString(const std::string& url, const Params& param, StringCallback succ, StringCallback fail);
    static void GetData(const std::string& url, const Params& param, DataCallback succ, StringCallback fail);
    static void PostJson(const std::string& url, const std::string& json, StringCallback succ, StringCallback fail);
    static void PostData(const std::string& url, const Headers* header, const Params* param, const Bytes& data,
                         StringCallback succ, StringCallback fail);
    static void PostData(const std::string& url, const Bytes& data, StringCallback succ, StringCallback fail);
    // Adds "Content-Type" and "isEncrypt" to `header` (a new map when null); a map that
    // already holds either key throws std::invalid_argument before anything is sent.
    static void PostDataEncryption(const std::string& url, Headers* header, const Params* param,
                                   const std::string& data, StringCallback succ, StringCallback fail);
    static void PostDataEncryption(const std::string& url, Headers* header, const Params* param, const Bytes& data,
                                   StringCallback succ, StringCallback fail);
    static void PostFormFields(const std::string& url, const Params& param, StringCallback succ, StringCallback fail);
    static void PostFormFields(const std::string& url, const Headers* header, const Params& param,
                               StringCallback succ, StringCallback fail);
    // Byte i XOR k, with k = n mod M (M when that is 0); none stays none.
    static std::optional<Bytes> TallisorEncryption(const std::optional<Bytes>& content);

    // ---- single form --------------------------------------------------------------
    static void GetRequest(const std::string& url, ResultCallback callback);
    static void GetRequest(const std::string& baseUrl, const Params& dic, ResultCallback callback);
    static void PostRequest(const std::string& url, const std::string& formFields, ResultCallback callback);
    static void PostJsonRequest(const std::string& url, const std::string& json, ResultCallback callback);
    static void PostRequest(const std::string& url, const Params& formFields, ResultCallback callback);
    static void PostEncryption(const std::string& url, const std::string& content, ResultCallback callback,
                               const Headers& requestHeaders = {});

    // ---- probe --------------------------------------------------------------------
    // Calls back with an empty message when the host answered 200.
    static void CheckConnection(const std::string& url, ProbeCallback callback);

    // GET over HTTPS only, with the server's certificate and host name checked. Unlike
    // the operations above it always ends in a callback: an address that is not an
    // absolute https URL fails at the next frame.
    static void GetStringSecure(const std::string& url, StringCallback succ, StringCallback fail);

    // ---- helpers ------------------------------------------------------------------
    static std::string buildUrl(const std::string& base, const Params* param);
    static std::string formEncode(const Params& fields);
    static bool isAbsoluteUrl(const std::string& url);
    // Running requests of the client (for tests and the debug panel).
    static std::size_t pendingRequests();

    QKHttp();
    ~QKHttp() override;

    void onBegin() override;
    // Destroying the object ends every running request; no callback runs.
    void onRemoved() override;

    // Test support: destroys the client and every running request (no callbacks).
    static void resetForTests();

private:
    struct Outcome;
    using Done = std::function<void(const Outcome&)>;
    static void send(kestle::HttpRequest request, Done done);
    static std::optional<kestle::HttpRequest> postRequest(const std::string& url);
    static void sendRaw(const std::string& url, const Headers* header, const Bytes& data, const std::string& prefix,
                        StringCallback succ, StringCallback fail);
    static void sendForm(const std::string& url, const Headers* header, const Params& param,
                         const std::string& prefix, StringCallback succ, StringCallback fail);

    std::unique_ptr<kestle::HttpClient> client_;
};

} // namespace QKSDK::Tools
