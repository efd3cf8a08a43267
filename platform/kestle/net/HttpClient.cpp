// libcurl multi layer behind kestle::HttpClient. One multi handle per client; the
// engine frame polls it without blocking (curl_multi_perform), and finished transfers
// are handed to their callbacks after they have left the multi handle, so a callback
// may start or cancel requests, or destroy the client.
#include "platform/kestle/net/HttpClient.h"

#include "platform/kestle/Engine.h"
#include "platform/kestle/Log.h"

#include <curl/curl.h>

#include <map>
#include <mutex>

namespace kestle {

namespace {

// libcurl's global setup has to come before any handle is made; call_once lets every client ask
// for it.
void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Header lines arrive with their line ending, which goes here along with trailing spaces.
std::string trimLine(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

} // namespace

// Held by shared_ptr because a callback may destroy the HttpClient while poll is still running on
// this state. A transfer stays in the map until it is cancelled or poll takes it out to report it.
struct HttpClient::State {
    // libcurl keeps raw pointers to this object and its errbuf, so it lives behind a unique_ptr:
    // its address stays the same while ownership moves from send to the map and on to poll's list.
    struct Transfer {
        RequestId id = 0;
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        HttpRequest request;
        HttpResponse response;
        Callback done;
        std::string statusLine;
        char errbuf[CURL_ERROR_SIZE] = {};
        bool early = false; // never reached libcurl (bad URL): completes at the next poll

        ~Transfer() {
            if (headers) curl_slist_free_all(headers);
            if (easy) curl_easy_cleanup(easy);
        }
    };

    CURLM* multi = nullptr;
    std::map<RequestId, std::unique_ptr<Transfer>> transfers;
    RequestId nextId = 1;
    bool closed = false;
    Engine* engine = nullptr;
    Engine::ServiceId serviceId = 0;

    State() {
        globalInit();
        multi = curl_multi_init();
    }
    ~State() { close(); }

    // Easy handles are detached, then freed, and the multi handle goes last, as libcurl requires.
    // The flag turns the second call, from ~State after ~HttpClient, into a no-op.
    void close() {
        if (closed) return;
        closed = true;
        for (auto& [id, t] : transfers)
            if (t->easy && !t->early) curl_multi_remove_handle(multi, t->easy);
        transfers.clear();
        if (multi) curl_multi_cleanup(multi);
        multi = nullptr;
    }

    // Runs once per received chunk, so the body grows piece by piece. Returning any other count
    // would make libcurl abort the transfer.
    static size_t onBody(char* data, size_t size, size_t n, void* user) {
        static_cast<Transfer*>(user)->response.body.append(data, size * n);
        return size * n;
    }

    // Runs once per complete header line. "Content-Type: text/html" is stored as "Content-Type"
    // and "text/html", a repeated name gets a second entry, and the blank line that ends the
    // headers has no colon and is skipped.
    static size_t onHeader(char* data, size_t size, size_t n, void* user) {
        auto* t = static_cast<Transfer*>(user);
        std::string line(data, size * n);
        if (line.rfind("HTTP/", 0) == 0) {
            // A new status line: a redirect or an interim 100 answer came before.
            t->statusLine = trimLine(line);
            t->response.headers.clear();
        } else if (auto colon = line.find(':'); colon != std::string::npos) {
            std::string value = trimLine(line.substr(colon + 1));
            size_t start = value.find_first_not_of(' ');
            t->response.headers.emplace_back(line.substr(0, colon),
                                             start == std::string::npos ? "" : value.substr(start));
        }
        return size * n;
    }

    // Returns 0 when nothing was queued (client closed, or libcurl refused the handle), and `done`
    // is then never called. Real ids start at 1.
    RequestId send(HttpRequest request, Callback done) {
        if (closed) return 0;
        auto t = std::make_unique<Transfer>();
        t->id = nextId++;
        t->request = std::move(request);
        t->done = std::move(done);
        auto& req = t->request;

        if (!isAbsoluteUrl(req.url)) {
            // The failure is reported through the callback like any other, once the caller already
            // has the id.
            t->early = true;
            t->response.isDone = true;
            t->response.isNetworkError = true;
            t->response.error = "Invalid URL: " + req.url;
            RequestId id = t->id;
            transfers.emplace(id, std::move(t));
            return id;
        }

        t->easy = curl_easy_init();
        if (!t->easy) return 0;
        CURL* e = t->easy;
        const auto& s = settings();
        curl_easy_setopt(e, CURLOPT_URL, req.url.c_str());
        // poll gets from a finished easy handle back to its Transfer through this pointer.
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errbuf);
        // Keeps libcurl from using signals for timeouts, which would disturb a program with
        // several threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &State::onBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &State::onHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
        // A negative timeout falls back to the shared setting, while 0 is passed on as it is.
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, req.connectTimeoutMs >= 0 ? req.connectTimeoutMs : s.connectTimeoutMs);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, req.totalTimeoutMs >= 0 ? req.totalTimeoutMs : s.totalTimeoutMs);
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, s.maxRedirects);
        // Redirects obey the same list, so an httpsOnly request fails rather than follow one to
        // plain http.
        const char* protocols = req.httpsOnly ? "https" : "http,https";
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, protocols);
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!s.caInfoPath.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, s.caInfoPath.c_str());
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");

        if (req.method == "GET") {
            curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        } else if (req.method == "HEAD") {
            curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
        } else {
            // Setting the post fields already makes this a POST; for a method such as PUT only the
            // verb is replaced.
            if (req.method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, req.method.c_str());
            // The size must be set before the copy: without it libcurl would measure the body with
            // strlen and cut it at the first zero byte.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(req.body.size()));
            curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, req.body.c_str());
        }

        bool hasExpect = false;
        for (auto& [name, value] : req.headers) {
            // The comparison ignores case, so a caller's "expect" also keeps its own value.
            if (curl_strequal(name.c_str(), "Expect")) hasExpect = true;
            // "Name:" with nothing after it would make libcurl drop the header.
            std::string line = value.empty() ? name + ";" : name + ": " + value;
            t->headers = curl_slist_append(t->headers, line.c_str());
        }
        // No "Expect: 100-continue" round trip for larger bodies.
        if (!hasExpect) t->headers = curl_slist_append(t->headers, "Expect:");
        // libcurl does not copy the list, so the Transfer owns it until the handle is done.
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);

        // On failure `t` is still owned here, and its destructor frees the handle and the headers.
        if (curl_multi_add_handle(multi, e) != CURLM_OK) return 0;
        RequestId id = t->id;
        transfers.emplace(id, std::move(t));
        // Start connecting now rather than at the next frame.
        int running = 0;
        // Even a transfer that ends right here waits in the multi handle's message queue until
        // poll reads it, so no callback runs inside send.
        curl_multi_perform(multi, &running);
        return id;
    }

    // Drops the request without calling its callback. One that poll has already moved to its own
    // list is not found here and still reports.
    void cancel(RequestId id) {
        auto it = transfers.find(id);
        if (it == transfers.end()) return;
        if (it->second->easy && !it->second->early) curl_multi_remove_handle(multi, it->second->easy);
        transfers.erase(it);
    }

    // A 404 answer is a completed transfer: it sets isHttpError, with a text like "HTTP/1.1 404
    // Not Found". A timeout sets isNetworkError instead, and the code stays 0 if no status line
    // came.
    void finish(Transfer& t, CURLcode code) {
        auto& r = t.response;
        r.isDone = true;
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        r.responseCode = status;
        if (code != CURLE_OK) {
            r.isNetworkError = true;
            r.error = t.errbuf[0] ? std::string(t.errbuf) : std::string(curl_easy_strerror(code));
        } else if (status >= 400) {
            r.isHttpError = true;
            r.error = t.statusLine.empty() ? "HTTP error " + std::to_string(status) : t.statusLine;
        }
    }

    // Drives the transfers, moves the finished ones out of the map, and only then calls back, so
    // callbacks can change the map freely. The caller's shared_ptr behind `self` must last for the
    // whole call.
    void poll(const std::shared_ptr<State>& self) {
        if (closed) return;
        int running = 0;
        curl_multi_perform(multi, &running);
        if (HttpClient::settings().settleEachPoll) {
            // Blocks until nothing is running, waking at least every 100 ms. Requests that
            // callbacks send further down are left for a later poll.
            while (running > 0) {
                int fds = 0;
                curl_multi_poll(multi, nullptr, 0, 100, &fds);
                curl_multi_perform(multi, &running);
            }
        }

        std::vector<std::unique_ptr<Transfer>> done;
        for (auto it = transfers.begin(); it != transfers.end();) {
            if (it->second->early) {
                done.push_back(std::move(it->second));
                it = transfers.erase(it);
            } else {
                ++it;
            }
        }
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* raw = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
            // Read before the handle is removed, because removal invalidates `msg`.
            CURLcode code = msg->data.result;
            curl_multi_remove_handle(multi, msg->easy_handle);
            auto it = transfers.find(raw->id);
            if (it == transfers.end()) continue;
            finish(*it->second, code);
            done.push_back(std::move(it->second));
            transfers.erase(it);
        }

        for (auto& t : done) {
            if (self->closed) break; // the client was destroyed by an earlier callback
            if (!t->done) continue;
            // Caught per transfer, so one failing callback does not keep the others from theirs.
            try {
                t->done(t->response);
            } catch (const std::exception& ex) {
                Log::error(std::string("HTTP callback failed: ") + ex.what() + " (" + t->request.url + ")");
            } catch (...) {
                Log::error("HTTP callback failed (" + t->request.url + ")");
            }
        }
    }
};

// With no engine at all the client is not polled by itself, and its owner has to call poll(). The
// service holds only a weak pointer, so it does not keep the state alive.
HttpClient::HttpClient(Engine* engine) : state_(std::make_shared<State>()) {
    if (!engine) engine = Engine::current();
    if (!engine) return;
    state_->engine = engine;
    // The lambda needs an id that exists only once addFrameService has returned, so both share
    // this slot, filled in afterwards.
    auto id = std::make_shared<Engine::ServiceId>(0);
    std::weak_ptr<State> weak = state_;
    *id = engine->addFrameService(FrameSlot::Inbox, [weak, id, engine](float) {
        if (auto s = weak.lock()) {
            s->poll(s);
        } else {
            // The client is gone; the engine calling us is alive, so leave it now.
            engine->removeFrameService(*id);
        }
    });
    state_->serviceId = *id;
}

// Closes at once, even under a running poll; the frame service notices on a later run and removes
// itself.
HttpClient::~HttpClient() { state_->close(); }

HttpClient::RequestId HttpClient::send(HttpRequest request, Callback done) {
    return state_->send(std::move(request), std::move(done));
}

void HttpClient::cancel(RequestId id) { state_->cancel(id); }

void HttpClient::cancelAll() {
    // cancel erases from the map, so the ids are collected before the first call.
    std::vector<RequestId> ids;
    for (auto& [id, t] : state_->transfers) ids.push_back(id);
    for (auto id : ids) state_->cancel(id);
}

std::size_t HttpClient::pending() const { return state_->transfers.size(); }

void HttpClient::poll() {
    // Keeps the state alive if a callback destroys this client; `this` is not touched afterwards.
    auto keep = state_;
    keep->poll(keep);
}

// Sleeps until a socket is ready or the time is up, the full time when there is nothing to watch.
// It delivers nothing, so poll() has to follow.
void HttpClient::wait(int timeoutMs) {
    if (state_->closed) return;
    int fds = 0;
    curl_multi_poll(state_->multi, nullptr, 0, timeoutMs, &fds);
}

// Shared by all clients and read again on each send and poll.
HttpSettings& HttpClient::settings() {
    static HttpSettings s;
    return s;
}

bool HttpClient::isAbsoluteUrl(const std::string& url) {
    if (url.empty()) return false;
    CURLU* u = curl_url();
    if (!u) return false;
    bool ok = curl_url_set(u, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK;
    if (ok) {
        char* host = nullptr;
        ok = curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK && host && *host;
        curl_free(host);
    }
    curl_url_cleanup(u);
    return ok;
}

std::string HttpClient::escape(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Bytes are read as unsigned so the shift below stays within 0 to 15: a space becomes %20, and
    // a two-byte UTF-8 "é" becomes %C3%A9.
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace kestle
