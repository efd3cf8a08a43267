/*
 * Picks the web service or the resource loader by the address prefix and gives both the same
 * callback, which wraps the arriving texture and reports success or failure to the loader.
 */
#include "framework/view/QKGLoader.h"

#include "framework/res/QKWebRequest.h"
#include "framework/res/ResLoader.h"
#include "platform/kestle/Log.h"

#include <memory>

namespace {
wexa::TexturePtr wrap(const std::string& url, const std::shared_ptr<res::Texture2D>& t) {
    auto w = std::make_shared<wexa::Texture>();
    w->name = url;
    w->width = t->width();
    w->height = t->height();
    w->native = t; // shared, not handed over: the cache keeps its own reference
    return w;
}
} // namespace

void QKGLoader::loadExternal() {
    // Copied so that the callback can compare the requested address with whatever url() holds when
    // the answer arrives.
    const std::string address = url();
    bool web = address.starts_with("http://") || address.starts_with("https://");
    bool asset = address.starts_with("Assets/");
    // Other addresses end here with neither success nor failure reported.
    if (address.empty() || (!web && !asset)) return;
    std::weak_ptr<wexa::Node> weak = self();
    auto arrive = [weak, address](std::shared_ptr<res::Texture2D> t) {
        auto node = weak.lock();
        if (!node || node->isDisposed()) return;
        auto* self = static_cast<QKGLoader*>(node.get());
        if (self->url() != address) return;
        if (!t) self->onExternalLoadFailed();
        else self->onExternalLoadSuccess(wrap(address, t));
    };
    if (web) {
        if (!QKWebRequest::Inst) {
            kestle::Log::warning("QKGLoader: no web request service for " + address);
            // Without the web service, failure is reported at once, within this call.
            onExternalLoadFailed();
            return;
        }
        QKWebRequest::Inst->GetImageRequest(address, arrive, true);
    } else {
        ResLoader::loadRes<res::Texture2D>(address, arrive);
    }
}
