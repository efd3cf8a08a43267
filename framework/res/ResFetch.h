// Where bundle bytes come from. The bundle manager asks a Fetcher for each bundle
// file by address; a request is polled until done. The default fetcher reads
// "file://" addresses from disk at once and hands "http://" and "https://" to the
// HTTP fetcher once one is installed (setHttpFetcher); tests may install their own
// fetcher to hold downloads open.
#pragma once
#include <map>
#include <memory>
#include <string>

namespace kestle { class Engine; }

namespace res {

struct FetchRequest {
    std::string url;
    bool done = false;
    bool networkError = false; // transport failed (no file, no connection...)
    long status = 0;           // HTTP status; 0 for file reads
    std::string bytes;
    std::string error;
    // True when the bytes are a good answer: no transport error, and for HTTP a 2xx status.
    bool succeeded() const { return done && !networkError && error.empty() && (status == 0 || (status >= 200 && status < 300)); }
};

class Fetcher {
public:
    virtual ~Fetcher() = default;
    virtual std::shared_ptr<FetchRequest> get(const std::string& url, const std::map<std::string, std::string>& headers,
                                              double timeoutSeconds) = 0;
};

// The fetcher bundles are read through (the default one unless replaced).
Fetcher& fetcher();
void setFetcher(std::shared_ptr<Fetcher> f); // null restores the default
void setHttpFetcher(std::shared_ptr<Fetcher> f);

// Fetches http(s) addresses with the engine's HTTP client (attached to `engine`).
// The bundle manager installs one as the HTTP fetcher when it is created.
std::shared_ptr<Fetcher> makeHttpFetcher(kestle::Engine* engine);

// True when `url` is an absolute URI: a scheme, ":" and something after it.
bool isAbsoluteUri(const std::string& url);

// "file:///a/b" -> "/a/b"; "" when it is not a file address.
std::string filePathOfUrl(const std::string& url);

} // namespace res
