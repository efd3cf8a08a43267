// QKWebRequest: plain GET and POST requests with a text answer, and picture downloads
// with a process-wide picture cache and coalesced waiters. One instance (Inst), made by
// Init; requests run on the engine's HTTP client and answer on the main thread.
//
//   QKWebRequest::Init();
//   QKWebRequest::Inst->GetRequest(url, [](bool ok, const std::string& text) { ... });
//   QKWebRequest::Inst->GetImageRequest(url, [](std::shared_ptr<res::Texture2D> t) { ... }, true);
//
// A picture is accepted only from a successful answer (2xx), within the size caps, and
// when it decodes; only then is it cached (with isCache) and handed out.
#pragma once
#include "framework/res/ResAssets.h"

#include "platform/kestle/Object.h"
#include "platform/kestle/net/HttpClient.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QKWebRequest : public kestle::Object {
public:
    using TextCallback = std::function<void(bool success, const std::string& text)>;
    using TextureCallback = std::function<void(std::shared_ptr<res::Texture2D>)>;
    using Form = std::vector<std::pair<std::string, std::string>>;

    static std::shared_ptr<QKWebRequest> Inst;
    static std::map<std::string, std::shared_ptr<res::Texture2D>> texture2dCache;
    static std::map<std::string, std::vector<TextureCallback>> texture2dCallbacks;

    // Size caps of a downloaded picture: its bytes, and each side in pixels (a small
    // file can announce a huge picture).
    static inline size_t maxPictureBytes = 8u << 20;
    static inline int maxPictureSide = 4096;

    static void Init();
    static void reset(); // drops the instance and both maps (tests)

    // httpsOnly: the request and every redirect must stay on HTTPS.
    void GetRequest(const std::string& url, TextCallback callback, bool httpsOnly = false);
    void PostRequest(const std::string& url, const std::string& formText, TextCallback callback);
    void PostRequest(const std::string& url, const Form& form, TextCallback callback);

    void GetImageRequest(const std::string& url, TextureCallback callback, bool isCache);
    static std::shared_ptr<res::Texture2D> GetFromCache(const std::string& url);
    static void ClearCache(const std::string& url);

    kestle::HttpClient& client() { return *client_; }

private:
    QKWebRequest();
    void sendText(kestle::HttpRequest req, const std::string& errorTag, TextCallback callback);
    static void answerPicture(const std::string& url, std::shared_ptr<res::Texture2D> tex);

    std::unique_ptr<kestle::HttpClient> client_;
};
