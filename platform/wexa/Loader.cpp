/*
 * Keeps the picture for a url: package pictures are looked up at once, other addresses go to
 * loadExternal and arrive through onExternalLoadSuccess. external_ records that the current
 * picture came that way, so package pictures are not passed to freeExternal.
 */
#include "platform/wexa/Loader.h"

#include "platform/kestle/Log.h"
#include "platform/wexa/Package.h"

namespace wexa {

Loader::Loader() = default;
Loader::~Loader() = default;

void Loader::clearContent() {
    if (texture_ && external_) freeExternal(texture_);
    texture_.reset();
    external_ = false;
    failed_ = false;
}

void Loader::setUrl(const std::string& url) {
    // Setting the same url again does nothing, even after a failed load.
    if (url == url_) return;
    clearContent();
    url_ = url;
    if (url_.empty() || isDisposed()) return;
    if (url_.rfind("ui://", 0) == 0) {
        const PackageItem* item = Package::getItemByURL(url_);
        if (!item) {
            kestle::Log::warning("wexa: loader picture not found: " + url_);
            return;
        }
        texture_ = Package::textureOf(*item);
        if (autoSize_ && texture_) setSize(static_cast<float>(item->width), static_cast<float>(item->height));
        return;
    }
    loadExternal();
}

void Loader::setTexture(TexturePtr t) {
    clearContent();
    url_.clear();
    texture_ = std::move(t);
}

void Loader::onExternalLoadSuccess(TexturePtr t) {
    // An answer may come after the loader was disposed; the picture is then released instead of
    // kept.
    if (isDisposed()) {
        freeExternal(t);
        return;
    }
    if (texture_ && external_) freeExternal(texture_);
    texture_ = std::move(t);
    external_ = true;
    failed_ = false;
    if (autoSize_ && texture_) setSize(static_cast<float>(texture_->width), static_cast<float>(texture_->height));
}

void Loader::onExternalLoadFailed() {
    texture_.reset();
    external_ = false;
    failed_ = true;
}

void Loader::dispose() {
    if (isDisposed()) return;
    clearContent();
    Node::dispose();
}

} // namespace wexa
