/*
 * Answers requests for bundle bytes by address, each as a FetchRequest the caller polls through
 * `done`. File reads finish inside get(), so their request comes back done; HTTP requests come
 * back open and the client's callback fills them in later. The default fetcher tries the address
 * as a file first and passes http and https on to the installed HTTP fetcher. Both fetchers sit in
 * function-local statics that the setters replace, so a change applies from the next get().
 */
#include "framework/res/ResFetch.h"

#include "platform/kestle/net/HttpClient.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace res {
namespace {

std::shared_ptr<Fetcher>& httpFetcher() {
    static std::shared_ptr<Fetcher> f;
    return f;
}

class DefaultFetcher : public Fetcher {
public:
    std::shared_ptr<FetchRequest> get(const std::string& url, const std::map<std::string, std::string>& headers,
                                      double timeoutSeconds) override {
        auto path = filePathOfUrl(url);
        // With no HTTP fetcher installed, an http address falls through and is answered below as
        // unsupported, done at once. The scheme match is case-sensitive.
        if (path.empty() && httpFetcher() && (url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0))
            return httpFetcher()->get(url, headers, timeoutSeconds);
        auto r = std::make_shared<FetchRequest>();
        r->url = url;
        r->done = true;
        if (path.empty()) {
            r->networkError = true;
            r->error = "unsupported address " + url;
            return r;
        }
        std::ifstream in(path, std::ios::binary);
        // The status stays 0 here and on success, so for file reads succeeded() depends on
        // networkError and error.
        if (!in) {
            r->networkError = true;
            r->error = "cannot open file " + path;
            return r;
        }
        std::ostringstream ss;
        ss << in.rdbuf();
        r->bytes = ss.str();
        return r;
    }
};

class HttpFetcher : public Fetcher {
public:
    explicit HttpFetcher(kestle::Engine* engine) : client_(engine) {}
    std::shared_ptr<FetchRequest> get(const std::string& url, const std::map<std::string, std::string>& headers,
                                      double timeoutSeconds) override {
        auto r = std::make_shared<FetchRequest>();
        r->url = url;
        kestle::HttpRequest req;
        req.url = url;
        for (auto& [k, v] : headers) req.headers.emplace_back(k, v);
        // Zero or less leaves the client's own timeout in place; 2.5 becomes 2500 ms.
        if (timeoutSeconds > 0) req.totalTimeoutMs = static_cast<long>(timeoutSeconds * 1000.0);
        // Held weakly, so a caller cancels its interest by dropping the request: the late answer
        // then finds nothing to fill.
        std::weak_ptr<FetchRequest> weak = r;
        client_.send(std::move(req), [weak](const kestle::HttpResponse& resp) {
            auto r = weak.lock();
            if (!r) return;
            r->status = resp.responseCode;
            r->networkError = resp.isNetworkError;
            r->error = resp.error;
            r->bytes = resp.body;
            // Set after the other fields, since a poller reads them once it sees done.
            r->done = true;
        });
        return r;
    }

private:
    kestle::HttpClient client_;
};

std::shared_ptr<Fetcher>& current() {
    static std::shared_ptr<Fetcher> f = std::make_shared<DefaultFetcher>();
    return f;
}

} // namespace

// The reference must not be kept across setFetcher(), which drops this owner of the object.
Fetcher& fetcher() { return *current(); }
void setFetcher(std::shared_ptr<Fetcher> f) { current() = f ? std::move(f) : std::make_shared<DefaultFetcher>(); }
void setHttpFetcher(std::shared_ptr<Fetcher> f) { httpFetcher() = std::move(f); }

std::shared_ptr<Fetcher> makeHttpFetcher(kestle::Engine* engine) { return std::make_shared<HttpFetcher>(engine); }

bool isAbsoluteUri(const std::string& url) {
    auto colon = url.find(':');
    // At least one character is needed on each side of the colon: "a:" and ":b" fail, "a:b"
    // passes.
    if (colon == std::string::npos || colon == 0 || colon + 1 >= url.size()) return false;
    if (!std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    for (size_t i = 1; i < colon; ++i) {
        char c = url[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

std::string filePathOfUrl(const std::string& url) {
    static const std::string kFile = "file://";
    if (url.rfind(kFile, 0) != 0) return {};
    return url.substr(kFile.size());
}

} // namespace res
