// HTTP client of the engine: libcurl's multi interface, polled once per frame on the
// main thread, so every completion callback runs on the main thread.
//
// Usage:
//   kestle::HttpClient client;                 // attaches to Engine::current()
//   kestle::HttpRequest req; req.url = "http://127.0.0.1:8080/x";
//   client.send(req, [](const kestle::HttpResponse& r) { ... });
//   engine.step(dt);                           // completions arrive in later frames
//
// Every request has a connect and a total time-out (HttpSettings, overridable per
// request): libcurl waits for ever by default, and a stalled service must not stall
// its callers for ever. Only http and https are spoken (no file://, ftp://, ...), and
// a request marked httpsOnly refuses anything but https, redirects included, with the
// peer's certificate and host name checked.
//
// This is the only place in the project that includes libcurl headers.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestle {

class Engine;

struct HttpSettings {
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
    long maxRedirects = 5;
    // Extra CA bundle (PEM file) used to check peers; empty = the system's store.
    std::string caInfoPath;
    // For runs on the fixed clock: each poll waits (in real time, within the requests'
    // own time-outs) until every transfer already started has finished, so an answer
    // or a failure arrives in the same frame on every run, however slow the network.
    bool settleEachPoll = false;
};

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    // Sent in order; an empty value is sent as an empty header ("Name;" in curl terms).
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body; // sent for every method but GET and HEAD
    long connectTimeoutMs = -1; // < 0: HttpSettings
    long totalTimeoutMs = -1;   // < 0: HttpSettings
    bool httpsOnly = false;
};

struct HttpResponse {
    bool isDone = false;         // the transfer finished (with or without error)
    bool isNetworkError = false; // no HTTP answer: connection, DNS, TLS, time-out
    bool isHttpError = false;    // an answer with a status of 400 or above
    long responseCode = 0;       // 0 when nothing was answered
    std::string error;           // empty exactly when neither flag is set
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;
    using RequestId = std::uint64_t;

    // Attaches to `engine` (the current engine when null; none at all when there is
    // no engine, and then the owner calls poll()).
    explicit HttpClient(Engine* engine = nullptr);
    // Ends every running request; no callback runs.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts the transfer now; `done` runs on the main thread in a later poll. A URL
    // that is not an absolute http(s) address completes in the next poll with a
    // network error. Returns 0 only when libcurl cannot make a handle.
    RequestId send(HttpRequest request, Callback done);
    // Ends a running request without calling its callback.
    void cancel(RequestId id);
    void cancelAll();
    std::size_t pending() const;

    // Drives the transfers and runs the callbacks of finished ones. Called by the
    // engine frame (Inbox slot); callbacks may send or cancel, and may destroy the client.
    void poll();
    // Blocks up to `timeoutMs` until a socket is ready. For headless tools and tests
    // that pump frames while waiting on the network, instead of sleeping blindly.
    void wait(int timeoutMs);

    static HttpSettings& settings();
    // True for an absolute URL with a scheme and a host (checked by libcurl's parser).
    static bool isAbsoluteUrl(const std::string& url);
    // Percent-encodes everything but unreserved characters (RFC 3986).
    static std::string escape(std::string_view text);

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace kestle
