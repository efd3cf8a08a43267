/*
 * Works through a queue of bundle names with a bounded number of requests open at once. next()
 * fills the free slots, and each answer frees one and calls next() again, until nothing is queued
 * or in flight; then the component destroys itself and reports back.
 */
#include "startup/LimitCountDownloader.h"

#include "framework/res/AssetBundleManager.h"
#include "framework/res/BundleNames.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Log.h"
#include "qksdk/Reflecter/QKSdkMiddleware.h"

void LimitCountDownloader::StartDownlod(std::vector<std::string> names, std::function<void()> cb) {
    bundleNames.assign(names.begin(), names.end());
    callback = std::move(cb);
    next();
}

void LimitCountDownloader::next() {
    if (finished_) return;
    // With 25 names, 10 requests start and the 11th waits for the first answer. A refused name
    // leaves curCount as it was, so the loop moves straight on to the next one.
    while (!bundleNames.empty() && curCount < MAX_IN_FLIGHT) {
        std::string name = bundleNames.front();
        bundleNames.pop_front();
        download(name);
    }
    // An empty queue alone is not the end, since requests may still be open. If the list is empty
    // or every name is refused, this is reached inside StartDownlod, and the callback runs before
    // that call returns.
    if (bundleNames.empty() && curCount == 0) {
        finished_ = true;
        auto cb = std::move(callback);
        callback = nullptr;
        kestle::destroy(this); // at the end of the frame: this may run inside its own request callback
        if (cb) cb();
    }
}

void LimitCountDownloader::download(const std::string& name) {
    const std::string url = AssetBundleManager::m_BaseDownloadingURLResPath + name;
    if (!bundle::isSafeBundleFileName(name) || !kestle::HttpClient::isAbsoluteUrl(url)) {
        kestle::Log::warning("LimitCountDownloader: no request for \"" + name + "\"");
        return;
    }
    if (!client_) client_ = std::make_unique<kestle::HttpClient>();
    ++curCount;
    kestle::HttpRequest req;
    req.url = url;
    req.totalTimeoutMs = downloadTimeoutMs;
    req.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    kestle::Handle<kestle::Object> self(this);
    client_->send(std::move(req), [this, self, name](const kestle::HttpResponse& r) {
        // The component may be gone when the answer arrives, so the handle is tested before any
        // member is touched.
        if (!self) return;
        if (!r.isNetworkError && !r.isHttpError && r.responseCode >= 200 && r.responseCode < 300 && !r.body.empty()) {
            // A failed write is caught here so that the count below still drops; otherwise the
            // slot would stay taken and the callback would never run.
            try {
                QKSDK::Reflecter::QKSdkMiddleware::writeFile(
                    name, QKSDK::Reflecter::Bytes(r.body.begin(), r.body.end()));
            } catch (const std::exception& e) {
                kestle::Log::warning("LimitCountDownloader: " + name + " not stored: " + e.what());
            }
        } else {
            kestle::Log::warning("LimitCountDownloader: " + name + " not downloaded: " +
                                 (r.error.empty() ? "HTTP " + std::to_string(r.responseCode) : r.error));
        }
        --curCount;
        next();
    });
}

void WebGLDownloader::StartDownload(const std::string&) {
    kestle::Log::info("开始下载..");
    kestle::Log::info("开始下载完成.");
}

void WebGLDownloader::Alert(const std::string& text) { kestle::Log::info(text); }
