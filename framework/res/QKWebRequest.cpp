/*
 * Sends text and picture requests through one HTTP client and hands the answers to callbacks. Text
 * requests share sendText, which logs failures and reports them with the error text. A picture
 * request tries the cache, then joins a download already waiting for the same url, and only then
 * sends. Its answer is checked, cached if asked for, and passed to all waiters by answerPicture.
 * Cache and waiter lists are static, so the picture answer needs no pointer to the instance.
 */
#include "framework/res/QKWebRequest.h"

#include "framework/res/ResFetch.h"

#include "platform/kestle/Log.h"

std::shared_ptr<QKWebRequest> QKWebRequest::Inst;
std::map<std::string, std::shared_ptr<res::Texture2D>> QKWebRequest::texture2dCache;
// A url has an entry from its first uncached request until answerPicture takes it out; that entry
// is how later calls see a download under way.
std::map<std::string, std::vector<QKWebRequest::TextureCallback>> QKWebRequest::texture2dCallbacks;

namespace {
const std::string kFormContentType = "application/x-www-form-urlencoded;charset=utf-8";
}

QKWebRequest::QKWebRequest() : client_(std::make_unique<kestle::HttpClient>()) {}

void QKWebRequest::Init() {
    if (Inst) {
        kestle::Log::info("QKWebRequest 已初始化");
        return;
    }
    // The constructor is private, so make_shared could not reach it.
    Inst = std::shared_ptr<QKWebRequest>(new QKWebRequest());
    kestle::Log::info("QKWebRequest 初始化完成");
}

void QKWebRequest::reset() {
    Inst.reset();
    texture2dCache.clear();
    texture2dCallbacks.clear();
}

void QKWebRequest::sendText(kestle::HttpRequest req, const std::string& errorTag, TextCallback callback) {
    // Tag and callback are captured by value because the answer may come after this call has
    // returned. An empty callback is allowed, and the failure is still logged.
    client_->send(std::move(req), [errorTag, callback = std::move(callback)](const kestle::HttpResponse& r) {
        bool failed = r.isNetworkError || r.isHttpError;
        if (failed) kestle::Log::error(errorTag + r.error);
        if (!callback) return;
        if (failed) callback(false, r.error);
        else callback(true, r.body);
    });
}

void QKWebRequest::GetRequest(const std::string& url, TextCallback callback, bool httpsOnly) {
    kestle::HttpRequest req;
    req.url = url;
    req.httpsOnly = httpsOnly;
    sendText(std::move(req), "_GetRequest Error:", std::move(callback));
}

void QKWebRequest::PostRequest(const std::string& url, const std::string& formText, TextCallback callback) {
    kestle::HttpRequest req;
    req.method = "POST";
    req.url = url;
    req.headers = {{"content-type", kFormContentType}};
    req.body = formText;
    sendText(std::move(req), "_PostRequest1 Error:", std::move(callback));
}

void QKWebRequest::PostRequest(const std::string& url, const Form& form, TextCallback callback) {
    std::string body;
    // Pairs keep their order and repeated keys are kept: {a,1},{b,2} gives "a=1&b=2". An empty
    // form sends an empty body.
    for (auto& [k, v] : form) {
        if (!body.empty()) body += "&";
        body += kestle::HttpClient::escape(k) + "=" + kestle::HttpClient::escape(v);
    }
    kestle::HttpRequest req;
    req.method = "POST";
    req.url = url;
    req.headers = {{"content-type", kFormContentType}};
    req.body = std::move(body);
    sendText(std::move(req), "_PostRequest2 Error:", std::move(callback));
}

// --- pictures -------------------------------------------------------------------

void QKWebRequest::GetImageRequest(const std::string& url, TextureCallback callback, bool isCache) {
    // A cached picture is answered at once, before this call returns.
    if (auto hit = texture2dCache.find(url); hit != texture2dCache.end()) {
        if (callback) callback(hit->second);
        return;
    }
    if (auto w = texture2dCallbacks.find(url); w != texture2dCallbacks.end()) {
        // No second request is sent. The isCache of the call that started the download decides for
        // all who join it.
        w->second.push_back(std::move(callback));
        return;
    }
    // The waiter must be listed before anything can answer, or answerPicture would find nobody to
    // call.
    texture2dCallbacks[url].push_back(std::move(callback));

    if (!kestle::HttpClient::isAbsoluteUrl(url)) {
        // Nothing is sent; the waiters still get their answer.
        kestle::Log::error("_GetRequest Error:not an absolute address: " + url);
        answerPicture(url, nullptr);
        return;
    }
    kestle::HttpRequest req;
    req.url = url;
    client_->send(std::move(req), [url, isCache](const kestle::HttpResponse& r) {
        std::string error;
        std::shared_ptr<res::Texture2D> tex;
        if (r.isNetworkError || r.isHttpError) {
            error = r.error;
        } else if (r.responseCode < 200 || r.responseCode >= 300) {
            // The size is tested before decoding, so an oversized body is never handed to the
            // decoder.
            error = "HTTP " + std::to_string(r.responseCode) + " is not a picture answer";
        } else if (r.body.size() > maxPictureBytes) {
            error = "picture of " + std::to_string(r.body.size()) + " bytes is over the cap of " + std::to_string(maxPictureBytes);
        } else {
            tex = res::Texture2D::decode(url, r.body, error);
            if (tex && (tex->width() > maxPictureSide || tex->height() > maxPictureSide)) {
                error = "picture of " + std::to_string(tex->width()) + "x" + std::to_string(tex->height()) +
                        " is over the cap of " + std::to_string(maxPictureSide) + " per side";
                tex.reset();
            }
        }
        if (!tex) {
            kestle::Log::error("_GetRequest Error:" + error);
        } else if (isCache) {
            // Cached before the waiters run, so a callback that asks for the same url again gets a
            // cache hit instead of a new download.
            texture2dCache[url] = tex;
        }
        answerPicture(url, tex);
    });
}

// A null tex tells the waiters that the picture failed. The list is moved out and its entry erased
// before any call, so a callback may request the same url again without changing the list being
// walked.
void QKWebRequest::answerPicture(const std::string& url, std::shared_ptr<res::Texture2D> tex) {
    auto it = texture2dCallbacks.find(url);
    if (it == texture2dCallbacks.end()) return;
    auto waiters = std::move(it->second);
    texture2dCallbacks.erase(it);
    for (auto& w : waiters) {
        if (!w) continue;
        // An exception from one callback is logged here, so the remaining waiters still get their
        // answer.
        try {
            w(tex);
        } catch (const std::exception& e) {
            kestle::Log::error("QKWebRequest: a picture callback of " + url + " failed: " + e.what());
        } catch (...) {
            kestle::Log::error("QKWebRequest: a picture callback of " + url + " failed");
        }
    }
}

std::shared_ptr<res::Texture2D> QKWebRequest::GetFromCache(const std::string& url) {
    auto it = texture2dCache.find(url);
    return it == texture2dCache.end() ? nullptr : it->second;
}

void QKWebRequest::ClearCache(const std::string& url) {
    auto it = texture2dCache.find(url);
    if (it == texture2dCache.end()) return;
    // This copy keeps the texture alive once the cache entry is gone, so release() still has an
    // object to work on.
    auto tex = it->second;
    texture2dCache.erase(it);
    tex->release();
}
