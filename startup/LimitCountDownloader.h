// Downloads a list of bundle files, at most 10 at a time, from the bundle manager's
// download address into the app's storage (QKSdkMiddleware::writeFile), then calls its
// callback once and removes itself. One per preload slice, on the object
// "PreloadAllResource".
//
// Only a successful answer (2xx) with a body is stored: an error page stored under a
// bundle's name would pass the next start's "already stored" check and shadow the real
// file for good. A name that is not a plain bundle file name counts as done. Each
// download has a time-out (downloadTimeoutMs) so a slice cannot hold start-up for ever.
#pragma once
#include "platform/kestle/Component.h"
#include "platform/kestle/net/HttpClient.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class LimitCountDownloader : public kestle::Behaviour {
public:
    static constexpr int MAX_IN_FLIGHT = 10;
    static inline long downloadTimeoutMs = 60000;

    std::deque<std::string> bundleNames;
    int curCount = 0;
    std::function<void()> callback;

    void StartDownlod(std::vector<std::string> names, std::function<void()> cb);

private:
    void next();
    void download(const std::string& name);
    std::unique_ptr<kestle::HttpClient> client_;
    bool finished_ = false;
};

// Where an export goes on a platform that can hand a file to the developer; here it only
// logs.
struct WebGLDownloader {
    static void StartDownload(const std::string& text);
    static void Alert(const std::string& text);
};
