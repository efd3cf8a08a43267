// QKAdvStripAd: the handle a channel ad object holds for one banner or custom ad
// placement (QKAdvBannerAd / QKAdvCustomAd), and QKStripNormalAd, its implementation
// over an item (QKAdvBannerNormalAd / QKAdvCustomNormalAd), made by the managers.
#pragma once
#include "qksdk/Base/Ad/BannerAd/QKStripAdPolicy.h"
#include "qksdk/Tools/QKError.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace QKSDK::Base::Ad {

class QKAdvStripAd {
public:
    using Json = nlohmann::ordered_json;
    using ErrorCallback = std::function<void(const Tools::QKError&)>;
    using Callback = std::function<void()>;

    virtual ~QKAdvStripAd() = default;
    virtual void onError(ErrorCallback callback) = 0;
    virtual void onShow(Callback callback) = 0;
    // Stored only: clicks mark the item, no path reports them to the handle.
    virtual void onClick(Callback callback) = 0;
    virtual void onClose(Callback callback) = 0;
    // `data`: the JSON request of the ad command.
    virtual void show(const Json& data) = 0;
    virtual void close() = 0;
    virtual void destroy() = 0;
    virtual bool isShowing() const = 0;
};

class QKStripNormalAd : public QKAdvStripAd, public std::enable_shared_from_this<QKStripNormalAd> {
public:
    using ResultCallback = std::function<void(std::optional<Tools::QKError>)>;
    using ShowCall = std::function<void(const Json&, ResultCallback, Callback closeBack)>;
    using CloseCall = std::function<void()>;
    using DestroyCall = std::function<void()>;

    QKStripNormalAd(const QKStripAdPolicy& policy, std::string arg, ShowCall show, CloseCall close,
                    DestroyCall destroy);

    void onError(ErrorCallback callback) override { onErrorCallback = std::move(callback); }
    void onShow(Callback callback) override { onShowCallback = std::move(callback); }
    void onClick(Callback callback) override { onClickCallback = std::move(callback); }
    void onClose(Callback callback) override { onCloseCallback = std::move(callback); }
    void show(const Json& data) override;
    void close() override;
    void destroy() override;
    bool isShowing() const override { return isShowing_; }
    const std::string& arg() const { return arg_; }

private:
    const QKStripAdPolicy& policy_;
    bool isShowing_ = false;
    std::string arg_;
    ShowCall showCall;
    CloseCall closeCall;
    DestroyCall destroyCall;
    ErrorCallback onErrorCallback;
    Callback onShowCallback, onClickCallback, onCloseCallback;
    uint64_t showSerial_ = 0; // the show request whose answers and close count
};

using QKAdvBannerAd = QKAdvStripAd;
using QKAdvCustomAd = QKAdvStripAd;
using QKAdvBannerNormalAd = QKStripNormalAd;
using QKAdvCustomNormalAd = QKStripNormalAd;

} // namespace QKSDK::Base::Ad
