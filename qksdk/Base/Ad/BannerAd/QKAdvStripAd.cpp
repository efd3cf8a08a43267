/*
 * Turns show, close and destroy on an ad handle into the calls its maker supplied, and reports the
 * answers to the handle's callbacks. Answers can come late, so each show has a serial number and
 * holds the handle only weakly.
 */
#include "qksdk/Base/Ad/BannerAd/QKAdvStripAd.h"

namespace QKSDK::Base::Ad {

using Tools::QKError;

QKStripNormalAd::QKStripNormalAd(const QKStripAdPolicy& policy, std::string arg, ShowCall show, CloseCall close,
                                 DestroyCall destroy)
    : policy_(policy), arg_(std::move(arg)), showCall(std::move(show)), closeCall(std::move(close)),
      destroyCall(std::move(destroy)) {}

void QKStripNormalAd::show(const Json& data) {
    if (isShowing_ || !showCall) return;
    // Set before showCall, so an error answered during the call can still clear it.
    isShowing_ = true;
    const uint64_t serial = ++showSerial_;
    // Needs the handle to be owned by a shared_ptr; otherwise the lock fails and answers are
    // dropped.
    std::weak_ptr<QKStripNormalAd> weak = weak_from_this();
    auto once = std::make_shared<bool>(false);
    Callback closeBack;
    if (policy_.userClosable)
        closeBack = [weak, serial] {
            auto self = weak.lock();
            if (!self || !self->isShowing_ || serial != self->showSerial_) return;
            self->isShowing_ = false;
            if (self->onCloseCallback) self->onCloseCallback();
        };
    showCall(
        data,
        [weak, once, serial](std::optional<QKError> error) {
            if (*once) return;
            *once = true;
            auto self = weak.lock();
            // After show, close and show again, an answer to the first carries serial 1 against 2
            // and is ignored.
            if (!self || serial != self->showSerial_) return;
            if (error) {
                self->isShowing_ = false;
                if (self->onErrorCallback) self->onErrorCallback(*error);
            } else if (self->onShowCallback) {
                self->onShowCallback();
            }
        },
        closeBack);
}

void QKStripNormalAd::close() {
    if (!isShowing_) return;
    isShowing_ = false; // the item's close notification that follows is not reported again
    if (closeCall) closeCall();
    if (onCloseCallback) onCloseCallback();
}

void QKStripNormalAd::destroy() {
    // Taken out before it runs, so a repeated or nested destroy does not run it twice.
    auto keep = destroyCall;
    destroyCall = nullptr;
    if (keep) keep();
    isShowing_ = false;
    showCall = nullptr;
    closeCall = nullptr;
}

} // namespace QKSDK::Base::Ad
