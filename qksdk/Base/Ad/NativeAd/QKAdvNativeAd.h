// QKAdvNativeAd: the handle a channel ad object holds for one native ad placement, and
// QKAdvGameNativeAd, its implementation over a QKNativeItem (made by
// QKAdvNativeManager::CreateNativeAd). show(data) loads content through the item and
// answers the game with "/c/openNativeAdvResult" for every show request.
#pragma once
#include "qksdk/Base/Ad/NativeAd/QKChannelNativeAd.h"
#include "qksdk/Base/Ad/QKAdvEnum.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace QKSDK::Base::Ad {

class QKAdvNativeAd {
public:
    using Json = nlohmann::ordered_json;
    using ErrorCallback = std::function<void(const Tools::QKError&)>;
    using Callback = std::function<void()>;

    virtual ~QKAdvNativeAd() = default;
    virtual bool showing() const = 0;
    virtual void onError(ErrorCallback callback) = 0;
    virtual void onShow(Callback callback) = 0;
    virtual void onClick(Callback callback) = 0;
    virtual void onClose(Callback callback) = 0;
    virtual void click() = 0;
    // `data`: the JSON request of the ad command (userData, advId, tag).
    virtual void show(const Json& data) = 0;
    virtual void close() = 0;
    virtual void destroy() = 0;
};

class QKAdvGameNativeAd : public QKAdvNativeAd, public std::enable_shared_from_this<QKAdvGameNativeAd> {
public:
    using LoadCall = std::function<void(QKChannelNativeAd::LoadCallback)>;
    using NormalCall = std::function<void(QKAdvGameNativeAd&)>;

    QKAdvGameNativeAd(std::string arg, QKAdvEnum::AdvType type, LoadCall load, NormalCall click, NormalCall show,
                      NormalCall close, NormalCall destroy);

    bool showing() const override { return showing_; }
    void onError(ErrorCallback callback) override { onErrorCallback = std::move(callback); }
    void onShow(Callback callback) override { onShowCallback = std::move(callback); }
    void onClick(Callback callback) override { onClickCallback = std::move(callback); }
    void onClose(Callback callback) override { onCloseCallback = std::move(callback); }
    void click() override;
    void show(const Json& data) override;
    void close() override;
    void destroy() override;

    const std::string& arg() const { return arg_; }
    QKAdvEnum::AdvType adType() const { return adType_; }

    // The reply to one show request, as sent to the game.
    static Json replyData(const Json& request, QKAdvEnum::AdvType type, const std::optional<QKAdvNativeData>& data,
                          const std::optional<Tools::QKError>& error);

private:
    bool showing_ = false;
    QKAdvEnum::AdvType adType_;
    std::string arg_;
    LoadCall loadCall;
    NormalCall clickCall, showCall, closeCall, destroyCall;
    ErrorCallback onErrorCallback;
    Callback onShowCallback, onClickCallback, onCloseCallback;
    // Numbers show requests, so that an answer for a request the handle has since
    // closed is told apart from the answer for the current one.
    uint64_t showSerial_ = 0;
    bool destroyed_ = false;
};

} // namespace QKSDK::Base::Ad
