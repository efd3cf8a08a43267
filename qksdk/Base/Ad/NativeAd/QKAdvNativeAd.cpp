/*
 * Turns a show request from the game into a content load, a reply message and the channel's
 * callbacks. show() starts the load under a new serial; when content arrives for the request still
 * current, the reply goes out first and then the show or error callbacks run. showing_ is true
 * from the request on, not from the moment content arrives, so close() also works during a load.
 * The calls into the item are functions passed to the constructor, which keeps this class free of
 * the item's type.
 */
#include "qksdk/Base/Ad/NativeAd/QKAdvNativeAd.h"

#include "qksdk/Base/QKSdkManager.h"
#include "qksdk/Tools/QKTools.h"

namespace QKSDK::Base::Ad {

using Tools::QKError;
using Tools::QKTools;

QKAdvGameNativeAd::QKAdvGameNativeAd(std::string arg, QKAdvEnum::AdvType type, LoadCall load, NormalCall click,
                                     NormalCall show, NormalCall close, NormalCall destroy)
    : adType_(type), arg_(std::move(arg)), loadCall(std::move(load)), clickCall(std::move(click)),
      showCall(std::move(show)), closeCall(std::move(close)), destroyCall(std::move(destroy)) {}

// Builds the reply from the request and the result: code is 1 on success and 0 on error. All six
// nativeData keys are written even without content, with null for an unset one.
QKAdvGameNativeAd::Json QKAdvGameNativeAd::replyData(const Json& request, QKAdvEnum::AdvType type,
                                                     const std::optional<QKAdvNativeData>& data,
                                                     const std::optional<QKError>& error) {
    auto text = [&](const char* key) { return QKTools::getStringValue(request, key); };
    Json d = Json::object();
    d["code"] = error ? 0 : 1;
    d["msg"] = error ? error->errMsg().value_or("") : std::string("播放成功");
    d["userData"] = text("userData").value_or("");
    d["advId"] = text("advId").value_or("");
    auto tag = text("tag");
    // A request without a tag is answered with its advId as tag: {"advId":"7"} gives tag "7".
    d["tag"] = tag ? *tag : text("advId").value_or("");
    d["nativeType"] = QKAdvEnum::name(type);
    Json n = Json::object();
    auto put = [&](const char* key, const std::optional<std::string>& v) { n[key] = v ? Json(*v) : Json(nullptr); };
    const QKAdvNativeData none;
    const QKAdvNativeData& c = data ? *data : none;
    put("title", c.title);
    put("desc", c.desc);
    put("icon", c.icon);
    put("url", c.url);
    put("targetTitle", c.targetTitle);
    put("adSource", c.adSource);
    d["nativeData"] = std::move(n);
    return d;
}

void QKAdvGameNativeAd::show(const Json& data) {
    // Returning before a serial is taken keeps the request in progress the current one.
    if (showing_ || destroyed_) return;
    showing_ = true;
    const uint64_t serial = ++showSerial_;
    std::weak_ptr<QKAdvGameNativeAd> weak = weak_from_this();
    const QKAdvEnum::AdvType type = adType_;
    // The request and type are captured by value, since the reply must go out even when the handle
    // is gone. If request 1 is closed and request 2 made before content 1 arrives, showing_ is
    // true again but serial 1 differs from 2, so request 1 is answered as closed and request 2
    // waits for its own content.
    loadCall([weak, serial, data, type](std::optional<QKAdvNativeData> content, std::optional<QKError> error) {
        auto self = weak.lock();
        if (!self || !self->showing_ || serial != self->showSerial_) {
            // Closed (or shown again) before the content came: the game still gets its
            // answer for this request, as a failure, and nothing is reported shown.
            QKSdkManager::SendMsgToGame("/c/openNativeAdvResult",
                                        replyData(data, type, std::nullopt, QKError(0, "广告已关闭", "")), true);
            return;
        }
        QKSdkManager::SendMsgToGame("/c/openNativeAdvResult", replyData(data, type, content, error), true);
        if (!error && content) {
            if (self->showCall) self->showCall(*self);
            if (self->onShowCallback) self->onShowCallback();
        } else {
            // A failed show is over: the handle may be shown again.
            self->showing_ = false;
            if (self->onErrorCallback) self->onErrorCallback(error ? *error : QKError(0, "未知错误", ""));
        }
    });
}

void QKAdvGameNativeAd::click() {
    if (!showing_) return;
    if (clickCall) clickCall(*this);
    if (onClickCallback) onClickCallback();
}

void QKAdvGameNativeAd::close() {
    if (!showing_) return;
    // Cleared before the callbacks run, so that one of them may call show() again.
    showing_ = false;
    if (closeCall) closeCall(*this);
    if (onCloseCallback) onCloseCallback();
}

void QKAdvGameNativeAd::destroy() {
    // A load still pending now finds showing_ false and answers its request as closed.
    // onCloseCallback is not run on this path.
    showing_ = false;
    destroyed_ = true;
    if (destroyCall) destroyCall(*this);
    clickCall = showCall = closeCall = destroyCall = nullptr;
}

} // namespace QKSDK::Base::Ad
